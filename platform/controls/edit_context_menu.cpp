// The edit's context menu: Undo, Cut, Copy, Paste, Delete and Select All, each greyed when it
// would do nothing, shown where the user asked for it. A chosen item is sent to the edit as the
// message it stands for, so the menu does exactly what the keys do.
#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/popup_menu.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

// Select All's item reports EM_SETSEL; the others report their own message.
constexpr UINT kSelectAll = EM_SETSEL;

void Append(HMENU menu, bool enabled, UINT command, const char* text) {
  AppendMenuA(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text);
}

HMENU BuildMenu(HWND hwnd, const EditState& s) {
  const bool writable = !EditIsReadOnly(hwnd);
  const bool readable = !EditIsPassword(hwnd);
  const bool selection = s.model.HasSelection();
  const bool all_selected = s.model.SelectionStart() == 0 && s.model.SelectionEnd() == s.model.text().size();
  HMENU menu = CreatePopupMenu();
  Append(menu, writable && s.undo.CanUndo(), WM_UNDO, "&Undo");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  Append(menu, writable && readable && selection, WM_CUT, "Cu&t");
  Append(menu, readable && selection, WM_COPY, "&Copy");
  Append(menu, writable && ClipboardHasText(), WM_PASTE, "&Paste");
  Append(menu, writable && selection, WM_CLEAR, "&Delete");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  Append(menu, !all_selected, kSelectAll, "Select &All");
  return menu;
}

// Under the caret, for a menu the keyboard asked for.
POINT CaretPoint(HWND hwnd, const EditState& s) {
  const RECT area = EditTextArea(hwnd);
  POINT point{EditTextX(hwnd, s, s.model.caret()), area.bottom};
  ClientToScreen(hwnd, &point);
  return point;
}

}  // namespace

LRESULT EditContextMenu(HWND hwnd, EditState* s, POINT at) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  s = StateOf<EditState>(hwnd);
  if (!s) return 0;
  if (at.x == -1 && at.y == -1) at = CaretPoint(hwnd, *s);
  HMENU menu = BuildMenu(hwnd, *s);
  const auto command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  // The menu ran a message loop; the edit may be gone.
  s = IsWindow(hwnd) ? StateOf<EditState>(hwnd) : nullptr;
  if (!s || command == 0) return 0;
  if (command == kSelectAll) {
    SendMessageA(hwnd, EM_SETSEL, 0, -1);
    if ((s = StateOf<EditState>(hwnd)) != nullptr) EditOfferSelection(hwnd, s);
    return 0;
  }
  SendMessageA(hwnd, command, 0, 0);
  return 0;
}

}  // namespace platform::controls
