// The dialog manager: dialogs of class "#32770" built from templates written in code, their
// default procedure, the modal loop, keyboard navigation and the helpers for their controls.
//
// Start at DialogBoxIndirectParamA: it creates the dialog (CreateDialogIndirectParamA), which
// sends WM_INITDIALOG to the dialog procedure, disables the owner, shows the dialog and runs a
// message loop that hands every message to IsDialogMessageA until EndDialog is called.
#pragma once

#include <cstdint>

#include "platform/dialogs/dialog_template.h"
#include "platform/types.h"

using INT_PTR = std::intptr_t;

// A dialog procedure answers TRUE for a message it handled (its result, where one is needed,
// goes to DWLP_MSGRESULT) and FALSE to let the dialog manager's default handling run. The
// answer to WM_INITDIALOG is TRUE to let the manager focus the first WS_TABSTOP control.
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// The dialog window class.
inline constexpr const char* kDialogClassName = "#32770";

// Dialog messages and answers.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;  // high word of DM_GETDEFID's answer when there is a default

// Creates a dialog (hidden unless the template has WS_VISIBLE) owned by `parent` (the parent of
// a WS_CHILD template). Returns nullptr when the window or one of its controls cannot be made.
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialog_template, HWND parent,
                                DLGPROC proc, LPARAM init_param);
inline HWND CreateDialogIndirectA(HINSTANCE instance, LPCDLGTEMPLATEA dialog_template,
                                  HWND parent, DLGPROC proc) {
  return CreateDialogIndirectParamA(instance, dialog_template, parent, proc, 0);
}
// Runs a modal dialog on the calling thread and returns what EndDialog was given, or -1 when
// the dialog could not be created. The owner (the top-level window of `parent`) is disabled
// meanwhile and enabled and activated again afterwards. A WM_QUIT taken by the loop ends the
// dialog with IDCANCEL and is posted again for the loop outside.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialog_template, HWND parent,
                                DLGPROC proc, LPARAM init_param);
inline INT_PTR DialogBoxIndirectA(HINSTANCE instance, LPCDLGTEMPLATEA dialog_template,
                                  HWND parent, DLGPROC proc) {
  return DialogBoxIndirectParamA(instance, dialog_template, parent, proc, 0);
}
// Ends a modal dialog with `result` once the current message is handled.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The class procedure of "#32770": calls the dialog procedure first, then the default handling
// (WM_GETFONT answering the dialog's font, DM_GETDEFID/DM_SETDEFID, WM_NEXTDLGCTL, focus kept
// across activation, WM_CLOSE turned into IDCANCEL).
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Keyboard navigation for a message bound for `dialog` or one of its controls: Tab and
// Shift+Tab over WS_TABSTOP controls, arrows within a group, Enter for the default button,
// Escape for IDCANCEL, mnemonics ("&x") with Alt or on controls that take no characters. Other
// messages of the dialog are translated and dispatched here. FALSE for messages of other
// windows, which the caller dispatches itself.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);

// The next (or previous) enabled, visible WS_TABSTOP control after `control`, wrapping around;
// controls of DS_CONTROL child dialogs take part.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) control of `control`'s group (controls from one WS_GROUP to the next).
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);

namespace platform::dialogs {

// Registers the dialog manager's classes: "#32770" and the open-file dialog's file view
// "SHELLDLL_DefView". The layer's start hands it to the window core.
void RegisterDialogClasses();

}  // namespace platform::dialogs

// Controls by identifier.
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
