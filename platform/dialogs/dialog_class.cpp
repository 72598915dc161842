// The "#32770" window class and its procedure, DefDlgProcA: the dialog procedure first, then the
// dialog manager's default handling, then the default window procedure.
#include <mutex>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/file_view.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

// Messages whose answer is the dialog procedure's own return value rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

bool IsInside(HWND dialog, HWND hwnd) { return hwnd && (hwnd == dialog || IsChild(dialog, hwnd)); }

// Gives the focus back to the control that had it, or to the first tab stop.
void RestoreFocus(HWND dialog, DialogState& state) {
  HWND target = state.saved_focus;
  if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  }
  if (target) SetFocus(target);
}

LRESULT OnActivate(HWND dialog, WPARAM wparam) {
  auto state = StateOf(dialog);
  if (!state) return 0;
  if (LOWORD(wparam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (IsInside(dialog, focus) && focus != dialog) state->saved_focus = focus;
  } else if (HIWORD(wparam) == 0) {  // not minimized
    RestoreFocus(dialog, *state);
  }
  return 0;
}

LRESULT OnSetDefId(HWND dialog, int id) {
  auto state = StateOf(dialog);
  if (!state) return FALSE;
  HWND old_button = state->default_id ? GetDlgItem(dialog, state->default_id) : nullptr;
  state->default_id = id;
  HWND new_button = id ? GetDlgItem(dialog, id) : nullptr;
  // Unless a push button holds the focus (it then looks like the default itself), the new
  // default button takes the heavy border.
  HWND focus = GetFocus();
  const bool focus_on_button =
      IsInside(dialog, focus) &&
      (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
  if (old_button && old_button != new_button &&
      (SendMessageA(old_button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
    SendMessageA(old_button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  if (new_button && !focus_on_button &&
      (SendMessageA(new_button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
    SendMessageA(new_button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
  return TRUE;
}

LRESULT OnNextDlgCtl(HWND dialog, WPARAM wparam, LPARAM lparam) {
  HWND target;
  if (LOWORD(lparam)) {
    target = reinterpret_cast<HWND>(wparam);
  } else {
    target = GetNextDlgTabItem(dialog, GetFocus(), wparam != 0 ? TRUE : FALSE);
  }
  if (target && IsChild(dialog, target)) FocusControl(dialog, target, true);
  return 0;
}

// WM_CLOSE asks for IDCANCEL, as the Cancel button would; a disabled Cancel button refuses.
LRESULT OnClose(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) return 0;
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(cancel));
  return 0;
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETFONT: {
      auto state = StateOf(dialog);
      return reinterpret_cast<LRESULT>(state ? state->font : DialogFont());
    }
    case WM_SETFONT:
      if (auto state = StateOf(dialog)) {
        state->font = reinterpret_cast<HFONT>(wparam);
        state->base_units = BaseUnitsOf(state->font);
      }
      return DefWindowProcA(dialog, message, wparam, lparam);
    case DM_GETDEFID: {
      auto state = StateOf(dialog);
      if (!state || state->default_id == 0) return 0;
      return MAKELONG(static_cast<WORD>(state->default_id), DC_HASDEFID);
    }
    case DM_SETDEFID:
      return OnSetDefId(dialog, static_cast<int>(wparam));
    case WM_NEXTDLGCTL:
      return OnNextDlgCtl(dialog, wparam, lparam);
    case WM_ACTIVATE:
      return OnActivate(dialog, wparam);
    case WM_SETFOCUS:
      if (auto state = StateOf(dialog)) RestoreFocus(dialog, *state);
      return 0;
    case WM_CLOSE:
      return OnClose(dialog);
    case WM_NCDESTROY:
      ForgetState(dialog);
      return DefWindowProcA(dialog, message, wparam, lparam);
    default:
      return DefWindowProcA(dialog, message, wparam, lparam);
  }
}

}  // namespace

bool EnsureDialogClass() {
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kDialogClassName;
    // Someone may have registered it first (a test, another entry point); that is fine.
    return RegisterClassExA(&wc) != 0 || GetClassInfoExA(nullptr, kDialogClassName, &wc);
  }();
  return registered;
}

void RegisterDialogClasses() {
  EnsureDialogClass();
  RegisterFileViewClass();
}

}  // namespace platform::dialogs

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongA(dialog, DWLP_DLGPROC));
  if (proc) {
    SetWindowLongA(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(dialog, message, wparam, lparam);
    if (platform::dialogs::AnswersDirectly(message)) {
      if (handled || message == WM_INITDIALOG) return handled;
    } else if (handled) {
      return IsWindow(dialog) ? GetWindowLongA(dialog, DWLP_MSGRESULT) : 0;
    }
    if (!IsWindow(dialog)) return 0;
  }
  return platform::dialogs::DefaultDialogHandling(dialog, message, wparam, lparam);
}
