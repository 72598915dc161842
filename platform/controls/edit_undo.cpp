/*
 * Copies the model before a change and swaps the copy back on Undo. Calls must run BeforeChange,
 * the change, AfterChange, as the last records where typing ended for the next BeforeChange to
 * compare.
 */
#include "platform/controls/edit_undo.h"

#include <utility>

namespace platform::controls {

void EditUndo::BeforeChange(const EditText& model, EditChange kind) {
  // A moved caret or a selection to be replaced ends the run, so a new copy is saved.
  const bool continues_typing = kind == EditChange::Typing && typing_ && !model.HasSelection() &&
                                model.caret() == typing_end_;
  if (continues_typing) return;
  saved_ = true;
  text_ = model.text();
  anchor_ = model.anchor();
  caret_ = model.caret();
}

void EditUndo::AfterChange(const EditText& model, EditChange kind) {
  typing_ = kind == EditChange::Typing;
  typing_end_ = model.caret();
}

bool EditUndo::Undo(EditText* model) {
  if (!saved_) return false;
  std::string text = model->text();
  const std::size_t anchor = model->anchor();
  const std::size_t caret = model->caret();
  model->SetText(std::exchange(text_, std::move(text)));
  // Select must follow SetText, which resets the caret and the stops that offsets snap to.
  model->Select(std::exchange(anchor_, anchor), std::exchange(caret_, caret));
  typing_ = false;
  return true;
}

void EditUndo::Clear() {
  saved_ = false;
  text_.clear();
  typing_ = false;
}

}  // namespace platform::controls
