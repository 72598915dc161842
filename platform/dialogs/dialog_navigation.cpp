// Which control comes next: the tab order over WS_TABSTOP controls and the arrow-key order within
// a group, and moving the focus the way the keyboard does.
#include <algorithm>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)); }

// Whether a control can take the focus goes by its own styles, not by whether the dialog is
// shown yet: WM_INITDIALOG, before the dialog appears, is told its first tab stop.
bool CanTakeFocus(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's controls in walk order. A child dialog made with DS_CONTROL
// (WS_EX_CONTROLPARENT) is no control of its own: its controls take its place in the order.
void CollectControls(HWND parent, std::vector<HWND>& out) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((ExStyleOf(child) & WS_EX_CONTROLPARENT) && CanTakeFocus(child)) {
      CollectControls(child, out);
    } else {
      out.push_back(child);
    }
  }
}

bool IsPushButton(HWND hwnd) {
  return hwnd &&
         (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

HWND DefaultButton(HWND dialog) {
  const LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(answer) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(answer)) : nullptr;
}

// Only one push button looks like the default: the focused one if the focus is on a push
// button, else the dialog's default button.
void UpdateDefaultLook(HWND dialog, HWND old_focus, HWND new_focus) {
  HWND default_button = DefaultButton(dialog);
  HWND wanted = IsPushButton(new_focus) ? new_focus : default_button;
  for (HWND button : {old_focus, default_button, new_focus}) {
    if (!button || !IsPushButton(button) || !IsChild(dialog, button)) continue;
    const bool looks_default = SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON;
    if (looks_default != (button == wanted)) {
      SendMessageA(button, BM_SETSTYLE, button == wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
  }
}

}  // namespace

std::vector<HWND> DialogControls(HWND dialog) {
  std::vector<HWND> controls;
  CollectControls(dialog, controls);
  return controls;
}

void FocusControl(HWND dialog, HWND control, bool select_text) {
  HWND old_focus = GetFocus();
  SetFocus(control);
  UpdateDefaultLook(dialog, old_focus, control);
  if (select_text && (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
}

}  // namespace platform::dialogs

using platform::dialogs::CanTakeFocus;
using platform::dialogs::DialogControls;
using platform::dialogs::StyleOf;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  const std::vector<HWND> controls = DialogControls(dialog);
  const auto n = static_cast<std::ptrdiff_t>(controls.size());
  if (n == 0) return nullptr;
  const auto found = std::find(controls.begin(), controls.end(), control);
  // Without a starting control the search begins at the first (or, backwards, the last) one.
  std::ptrdiff_t start = found == controls.end() ? (previous ? 0 : n - 1) : found - controls.begin();
  const std::ptrdiff_t step = previous ? -1 : 1;
  for (std::ptrdiff_t i = 1; i <= n; ++i) {
    HWND candidate = controls[static_cast<std::size_t>(((start + step * i) % n + n) % n)];
    if ((StyleOf(candidate) & WS_TABSTOP) && CanTakeFocus(candidate)) return candidate;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  const std::vector<HWND> controls = DialogControls(dialog);
  const auto found = std::find(controls.begin(), controls.end(), control);
  if (found == controls.end()) return GetNextDlgTabItem(dialog, nullptr, previous);
  // The group runs from the nearest WS_GROUP control at or before `control` up to the next one.
  auto first = found;
  while (first != controls.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  auto last = found + 1;
  while (last != controls.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  const auto size = last - first;
  const std::ptrdiff_t at = found - first;
  const std::ptrdiff_t step = previous ? -1 : 1;
  for (std::ptrdiff_t i = 1; i < size; ++i) {
    HWND candidate = first[((at + step * i) % size + size) % size];
    if (CanTakeFocus(candidate)) return candidate;
  }
  return control;
}
