// Opening and closing a combo box's drop-down: the pop-up is placed under the field (above it
// when the screen has no room below), holds the mouse while open, and on closing the parent
// hears how it ended.
#include <algorithm>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/list_box.h"
#include "platform/controls/notify.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

// Rows shown: what the requested height leaves under the field, or eight when that is too
// little to be useful; never more rows than items, never fewer than one.
int DropRows(const ComboState& s, int count, int row_height) {
  const int fit = (s.requested_height - ComboFieldHeight(s) - 2 * Scaled(1)) / row_height;
  const int rows = fit >= 3 ? fit : 8;
  return std::max(1, std::min(rows, count));
}

}  // namespace

int ComboFieldHeight(const ComboState& s) { return ListItemHeight(s.font) + Scaled(6); }

void ComboDrop(HWND hwnd, ComboState* s) {
  if (s->dropped || !IsWindow(s->list)) return;
  NotifyParent(hwnd, CBN_DROPDOWN);  // the parent may still fill the list
  s = StateOf<ComboState>(hwnd);
  ListBoxState* list = ListBoxStateOf(s ? s->list : nullptr);
  if (!list) return;

  RECT field;
  GetWindowRect(hwnd, &field);
  const int row_height = ListItemHeight(list->font);
  // The rows and the list's frame line above and below them.
  const int height = DropRows(*s, list->model.Count(), row_height) * row_height + 2 * Scaled(1);
  int top = field.bottom;
  if (top + height > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0) top = field.top - height;

  list->model.Select(s->selection);
  s->dropped = true;
  SetWindowPos(s->list, HWND_TOPMOST, field.left, top, field.right - field.left, height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  list->model.ScrollIntoView(s->selection, ListVisibleRows(s->list, *list));
  SetCapture(s->list);
  InvalidateRect(s->list, nullptr, FALSE);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void ComboDropDownDone(HWND combo, ComboOutcome outcome) {
  ComboState* s = IsWindow(combo) ? StateOf<ComboState>(combo) : nullptr;
  if (!s || !s->dropped) return;
  s->dropped = false;
  ListBoxState* list = ListBoxStateOf(s->list);
  const int picked = list ? list->model.selection() : -1;
  const bool accept = outcome == ComboOutcome::Accept && picked >= 0;
  const bool changed = accept && picked != s->selection;
  if (accept) {
    s->selection = picked;
    const ListItem* item = list->model.At(picked);
    DefWindowProcA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(item->text.c_str()));
  } else if (list) {
    list->model.Select(s->selection);
  }
  ShowWindow(s->list, SW_HIDE);
  if (GetCapture() == s->list) ReleaseCapture();
  InvalidateRect(combo, nullptr, FALSE);
  // The parent may destroy the combo box while it hears these; nothing is touched after.
  NotifyParent(combo, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyParent(combo, CBN_CLOSEUP);
  if (changed) NotifyParent(combo, CBN_SELCHANGE);
}

}  // namespace platform::controls
