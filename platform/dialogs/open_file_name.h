// The open-file common dialog: GetOpenFileNameA with its OPENFILENAMEA record, the flags, the
// notifications a hook receives (OFNOTIFYA in WM_NOTIFY), the messages a hook may send the
// dialog, and the identifiers of the dialog's controls, with the platform's documented values.
//
// The dialog is Explorer-style whatever the flags say: a "#32770" frame window holding the
// standard controls and the file view (platform/dialogs/file_view.h), and, with OFN_ENABLEHOOK,
// the hook's own child dialog (control 0, its client origin at the frame's). The hook gets
// WM_INITDIALOG (lParam: the OPENFILENAMEA) and then CDN_INITDONE, CDN_FOLDERCHANGE and
// CDN_SELCHANGE as the person uses the dialog. Names are bytes: the path returned is the one to
// open, even when its name is not valid UTF-8.
#pragma once

#include "platform/types.h"
#include "platform/window/messages.h"

// The hook: a dialog procedure for the own window (TRUE for a message it handled).
using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of description and patterns ("*.jpg;*.png"), NUL-terminated
                       // each, ending with an empty string
  LPSTR lpstrCustomFilter;  // not used
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based choice of lpstrFilter, in and out
  LPSTR lpstrFile;     // in: the initial name; out: the full path chosen
  DWORD nMaxFile;      // the size of lpstrFile in bytes
  LPSTR lpstrFileTitle;  // out (optional): the chosen name without its folder
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;  // where the dialog starts; null: the current folder
  LPCSTR lpstrTitle;       // the caption; null: "Open"
  DWORD Flags;
  WORD nFileOffset;     // out: where the name starts in lpstrFile
  WORD nFileExtension;  // out: where the extension starts (after the dot); for a name without
                        // one the offset of the terminating NUL, for a name ending in "." 0
  LPCSTR lpstrDefExt;   // added to a typed name without an extension when that does not exist
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;  // not used: the hook's own window has no controls of its own
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;

// Flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// Notifications to the hook, in WM_NOTIFY; lParam points at an OFNOTIFYA.
constexpr UINT CDN_FIRST = static_cast<UINT>(-601);
constexpr UINT CDN_INITDONE = CDN_FIRST - 0;
constexpr UINT CDN_SELCHANGE = CDN_FIRST - 1;
constexpr UINT CDN_FOLDERCHANGE = CDN_FIRST - 2;

struct OFNOTIFYA {
  NMHDR hdr;  // hwndFrom: the frame window; idFrom: 0
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;
};
using LPOFNOTIFYA = OFNOTIFYA*;

// Messages a hook sends the frame window (its parent). Each copies text into the buffer in
// lParam of wParam bytes and answers the length with its terminating NUL (the size needed when
// the buffer is too small), or a negative value when there is nothing to give.
constexpr UINT CDM_FIRST = WM_USER + 100;
constexpr UINT CDM_GETSPEC = CDM_FIRST + 0;        // the name field's text
constexpr UINT CDM_GETFILEPATH = CDM_FIRST + 1;    // the full path of what the name field holds
constexpr UINT CDM_GETFOLDERPATH = CDM_FIRST + 2;  // the folder shown

// Control identifiers in the frame window.
constexpr int chx1 = 0x0410;  // "Open as read-only" check box
constexpr int stc2 = 0x0441;  // "Files of type" label
constexpr int stc3 = 0x0442;  // "File name" label
constexpr int stc4 = 0x0443;  // "Look in" label
constexpr int lst1 = 0x0460;  // the hidden list box that marks the file view's place
constexpr int lst2 = 0x0461;  // the file view, "SHELLDLL_DefView" (1121)
constexpr int cmb1 = 0x0470;  // "Files of type" combo box
constexpr int cmb2 = 0x0471;  // "Look in" combo box
constexpr int edt1 = 0x0480;  // the name field
constexpr int ctl1 = 0x04A0;  // the toolbar (1184)

// Extended errors (CommDlgExtendedError).
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Runs the dialog modally over hwndOwner (disabled meanwhile). TRUE with the chosen path in
// lpstrFile; FALSE when the person cancelled (CommDlgExtendedError() 0) or on an error
// (CommDlgExtendedError() says which; FNERR_BUFFERTOOSMALL leaves the size needed in the first
// two bytes of lpstrFile).
BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
// The calling thread's last common-dialog error; 0 after a success or a cancel.
DWORD CommDlgExtendedError();
