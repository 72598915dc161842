// The edit and the desktop's PRIMARY selection: what a user selects with the mouse or the
// keyboard is offered at once, so that a middle click in any program pastes it, and a middle
// click in the edit pastes what PRIMARY holds at the point clicked. Selections a program makes
// (EM_SETSEL) are not offered, and a password edit offers nothing.
#include <optional>
#include <string>

#include "platform/controls/control_state.h"
#include "platform/controls/edit.h"
#include "platform/window/primary_selection.h"
#include "platform/window/user.h"

namespace platform::controls {

void EditOfferSelection(HWND hwnd, EditState* s) {
  if (EditIsPassword(hwnd)) return;
  if (s->model.HasSelection()) {
    const std::size_t start = s->model.SelectionStart();
    OfferPrimaryText(hwnd, s->model.text().substr(start, s->model.SelectionEnd() - start));
    s->offers_primary = true;
  } else {
    EditWithdrawSelection(hwnd, s);
  }
}

void EditWithdrawSelection(HWND hwnd, EditState* s) {
  if (!s->offers_primary) return;
  s->offers_primary = false;
  OfferPrimaryText(hwnd, "");
}

LRESULT EditPastePrimary(HWND hwnd, EditState* s, int x) {
  SetFocus(hwnd);
  if (EditIsReadOnly(hwnd)) return 0;
  // Reading may wait for another program; the edit is looked up again afterwards.
  const std::optional<std::string> text = ReadPrimaryText();
  s = IsWindow(hwnd) ? StateOf<EditState>(hwnd) : nullptr;
  if (!s || !text) return 0;
  s->model.SetCaret(EditOffsetAt(hwnd, *s, x), EditText::Extend::No);
  EditCaretMoved(hwnd, s);
  EditInsertPasted(hwnd, s, *text);
  return 0;
}

}  // namespace platform::controls
