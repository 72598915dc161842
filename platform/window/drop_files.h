// Files dropped on a window, the way the desktop platform hands them over: a window that takes
// files says so with DragAcceptFiles (the WS_EX_ACCEPTFILES style); a drop arrives as
// WM_DROPFILES with a drop handle in wParam, which the window reads with DragQueryFileA and
// DragQueryPoint and gives back with DragFinish.
//
// The platform tells a window about a drag still in progress only through its OLE drop-target
// interfaces, which is far more machinery than "show what a drop here would do" needs. The
// layer instead sends two messages of its own to the window that would take the drop:
// WM_FILEDRAGOVER while files are dragged over it and WM_FILEDRAGLEAVE when the drag leaves it,
// ends with a drop, or is cancelled. They are numbered in the system's reserved range below
// WM_USER, at values the platform leaves unused, so they cannot clash with a program's own
// WM_USER or WM_APP messages; a window that does not handle them passes them to the default
// procedure, which ignores them.
#pragma once

#include "platform/types.h"

struct HDROP__;
using HDROP = HDROP__*;  // one drop: its files and where it happened

constexpr UINT WM_DROPFILES = 0x0233;  // wParam: the HDROP; the window calls DragFinish
// A drag of files is over the window at lParam (client coordinates, as in mouse messages).
// Sent again each time the pointer moves.
constexpr UINT WM_FILEDRAGOVER = 0x03F0;
// The drag of files is no longer over the window.
constexpr UINT WM_FILEDRAGLEAVE = 0x03F1;

// Sets or clears WS_EX_ACCEPTFILES. A drop goes to the window under the pointer or, when that
// one does not take files, its nearest ancestor that does.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// With `index` 0xFFFFFFFF: the number of files. Without a buffer: the length of file `index`'s
// path, without the terminating zero. With one: the path copied (cut to `size` - 1 bytes and
// terminated) and the number of bytes copied. 0 for an index past the end.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Where the drop happened, in the client coordinates of the window that got it; TRUE when that
// is inside its client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop's memory; the handle is not valid afterwards.
void DragFinish(HDROP drop);
