// IsDialogMessageA: the dialog keyboard interface. Tab and Shift+Tab walk the tab stops, arrows
// walk a group, Enter presses the focused push button or the default one, Escape cancels, and a
// mnemonic letter reaches the control that shows it underlined.
#include <cctype>
#include <string>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

LRESULT DialogCodeOf(HWND control, const MSG* msg) {
  return SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0,
                      reinterpret_cast<LPARAM>(msg));
}

void SendCommand(HWND dialog, int id, HWND control) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default button, else IDOK. A disabled button
// ignores it.
void PressDefault(HWND dialog, HWND focus, LRESULT focus_code) {
  HWND button;
  int id;
  if (focus != dialog && (focus_code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    button = focus;
    id = GetDlgCtrlID(focus);
  } else {
    const LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
    button = GetDlgItem(dialog, id);
  }
  if (button && !IsWindowEnabled(button)) return;
  SendCommand(dialog, id, button);
}

void Cancel(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  if (button && !IsWindowEnabled(button)) return;
  SendCommand(dialog, IDCANCEL, button);
}

bool OnKeyDown(HWND dialog, const MSG& msg) {
  HWND focus = msg.hwnd;
  const LRESULT code = focus != dialog ? DialogCodeOf(focus, &msg) : 0;
  if (code & DLGC_WANTMESSAGE) return false;
  const auto vk = static_cast<UINT>(msg.wParam);
  switch (vk) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const BOOL backwards = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
      if (HWND next = GetNextDlgTabItem(dialog, focus, backwards)) FocusControl(dialog, next, true);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if ((code & DLGC_WANTARROWS) || focus == dialog) return false;
      const BOOL backwards = vk == VK_LEFT || vk == VK_UP ? TRUE : FALSE;
      HWND next = GetNextDlgGroupItem(dialog, focus, backwards);
      if (next && next != focus) FocusControl(dialog, next, false);
      return true;
    }
    case VK_RETURN:
      PressDefault(dialog, focus, code);
      return true;
    case VK_ESCAPE:
      Cancel(dialog);
      return true;
    default:
      return false;
  }
}

// The character a text marks with "&" ("&&" is a plain ampersand), lower-cased; 0 for none.
char MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    ++i;
  }
  return 0;
}

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A label hands its mnemonic to the next tab stop; a check box takes the focus and toggles; a
// push button is clicked.
bool OnMnemonic(HWND dialog, char typed) {
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
  if (wanted == 0 || wanted == '&') return false;
  // Every control in walk order, tab stop or not: labels are usually no tab stops.
  for (HWND control : DialogControls(dialog)) {
    if (!IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
    const LRESULT code = DialogCodeOf(control, nullptr);
    const bool label = code & DLGC_STATIC;
    const bool push = code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    const bool button = (code & DLGC_BUTTON) || push;
    if (!label && !button) continue;
    if (label && (GetWindowLongA(control, GWL_STYLE) & SS_NOPREFIX)) continue;
    if (MnemonicOf(TextOf(control)) != wanted) continue;
    if (label) {
      if (HWND next = GetNextDlgTabItem(dialog, control, FALSE)) FocusControl(dialog, next, true);
    } else {
      if (!push) FocusControl(dialog, control, false);
      SendMessageA(control, BM_CLICK, 0, 0);
    }
    return true;
  }
  return false;
}

}  // namespace
}  // namespace platform::dialogs

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  using namespace platform::dialogs;
  if (!dialog || !msg || !msg->hwnd) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (OnKeyDown(dialog, *msg)) return TRUE;
      break;
    case WM_SYSCHAR:
      if (OnMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
      break;
    case WM_CHAR: {
      const bool wants_chars =
          msg->hwnd != dialog && (DialogCodeOf(msg->hwnd, msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE));
      if (!wants_chars && msg->wParam < 0x80 && OnMnemonic(dialog, static_cast<char>(msg->wParam))) {
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
