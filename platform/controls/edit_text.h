// The text of a single-line edit with its caret and selection, free of any window: positions
// are byte offsets into UTF-8 text that always sit on cursor stops (grapheme cluster boundaries,
// platform/gdi/text_breaks.h), so the caret never splits a character or a letter from its
// marks, and moves through mixed-direction text in logical order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/gdi/text_breaks.h"

namespace platform::controls {

// Editing operations the Edit control maps keys and messages onto.
class EditText {
 public:
  enum class Extend { No, Yes };  // moving the caret with Shift keeps the anchor
  enum class Step { Character, Word };

  const std::string& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }

  // The most bytes the text may hold when typed into (not when set as a whole).
  std::size_t limit() const { return limit_; }
  void set_limit(std::size_t limit) { limit_ = limit; }

  // Replaces the whole text; the caret goes to the start.
  void SetText(std::string text);
  // Replaces the selection with `utf8` (cut at a character boundary to respect the limit).
  // False when nothing changed.
  bool Insert(std::string_view utf8);
  // Delete the selection, or else the cluster after the caret (Delete), or before it
  // (Backspace; only its last character where a cluster is spelt character by character, as a
  // Devanagari syllable is).
  bool Backspace();
  bool Delete();

  void MoveLeft(Extend extend, Step step);
  void MoveRight(Extend extend, Step step);
  void Home(Extend extend);
  void End(Extend extend);
  void SelectAll();
  // Puts the caret at `position` (snapped back to a cursor stop, clamped to the text).
  void SetCaret(std::size_t position, Extend extend);
  // Anchor and caret at once, both snapped and clamped.
  void Select(std::size_t anchor, std::size_t caret);
  // Selects the word (or the run of spaces) around `position`.
  void SelectWordAt(std::size_t position);

  // Character (code point) boundaries of UTF-8 text, for cutting bytes without splitting a
  // character: the next after `i` and the one before `i`.
  static std::size_t NextBoundary(std::string_view text, std::size_t i);
  static std::size_t PreviousBoundary(std::string_view text, std::size_t i);
  // `i` moved back to the boundary at or before it, and clamped to the text.
  static std::size_t Snap(std::string_view text, std::size_t i);
  // Appends the UTF-8 form of a Unicode code point; false for surrogates and values beyond
  // U+10FFFF, which are no characters.
  static bool AppendUtf8(std::string* out, char32_t code_point);

 private:
  bool EraseSelection();
  void Changed();
  std::size_t NextStop(std::size_t i) const;
  std::size_t PreviousStop(std::size_t i) const;
  std::size_t SnapToStop(std::size_t i) const;
  std::size_t WordLeft(std::size_t from) const;
  std::size_t WordRight(std::size_t from) const;

  std::string text_;
  gdi::TextBreaks stops_ = gdi::CursorStopsOf("");  // of text_, kept with it
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::size_t limit_ = 30000;
};

}  // namespace platform::controls
