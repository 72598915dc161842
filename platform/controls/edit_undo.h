// The edit's one level of undo, as the platform's edit keeps it: the text and selection before
// the last change. Undoing swaps them with the present ones, so undoing again redoes. A run of
// typed characters is one change, so that undo takes back the word just typed, not its last
// letter. Free of any window.
#pragma once

#include <cstddef>
#include <string>

#include "platform/controls/edit_text.h"

namespace platform::controls {

// What kind of change is about to happen: typing continues a run, anything else starts anew.
enum class EditChange { Typing, Other };

// The state to go back to, kept between changes.
class EditUndo {
 public:
  // Call before `model` changes by a user's edit.
  void BeforeChange(const EditText& model, EditChange kind);
  // Call after the change was made.
  void AfterChange(const EditText& model, EditChange kind);
  bool CanUndo() const { return saved_; }
  // Puts the saved text and selection into `model` and keeps what it held instead. False when
  // there is nothing to undo.
  bool Undo(EditText* model);
  // Forgets the saved state (the whole text was replaced, or the owner asked).
  void Clear();

 private:
  bool saved_ = false;
  std::string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  // Where the last typed character ended, while the last change was typing.
  bool typing_ = false;
  std::size_t typing_end_ = 0;
};

}  // namespace platform::controls
