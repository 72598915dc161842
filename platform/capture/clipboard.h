// Global memory blocks and the clipboard under the platform's names. There is one clipboard in
// the process; one caller at a time has it open (the thread that opened it), and it owns the
// memory blocks put on it.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Global memory. Handles are checked: an unknown or freed handle gives 0 or nullptr, never a
// crash. A GMEM_FIXED block's handle is its address, as on the platform.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// nullptr on success, the handle itself when it could not be freed.
HGLOBAL GlobalFree(HGLOBAL memory);
LPVOID GlobalLock(HGLOBAL memory);
// TRUE while the block stays locked, FALSE once its lock count reaches 0 (or for a bad handle).
BOOL GlobalUnlock(HGLOBAL memory);
// The block's size in bytes; 0 for a bad handle.
std::size_t GlobalSize(HGLOBAL memory);

// Clipboard formats.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;

// Fails while another thread has the clipboard open. `owner` becomes the clipboard's owner at
// the next EmptyClipboard; opened with no window, EmptyClipboard leaves no owner and
// SetClipboardData then fails, as the platform documents.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees what the clipboard holds; the calling thread must have it open.
BOOL EmptyClipboard();
// Puts a GMEM_MOVEABLE block on the clipboard, which then owns it (the block the format held
// before is freed). Returns the handle, or nullptr when the clipboard is not open by the
// caller, has no owner, or the handle is not a movable block.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The block of that format, or nullptr; the calling thread must have the clipboard open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
