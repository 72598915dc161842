/*
 * Edits a UTF-8 string together with a caret and an anchor, both byte offsets; when they are
 * equal, nothing is selected. Each edit changes the bytes first, then calls Changed to work out
 * the cursor stops again, and places the caret last, because the stop functions look offsets up in
 * stops_ and need it to match text_. The static boundary functions know only code points and serve
 * any string, while the stop functions step by clusters of text_.
 */
#include "platform/controls/edit_text.h"

#include <algorithm>

#include "platform/gdi/text_source.h"

namespace platform::controls {
namespace {

// Continuation bytes have the form 10xxxxxx, so the top two bits alone tell them from ASCII and
// lead bytes.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Word stops: letters, digits and everything beyond ASCII count as word characters.
bool IsWordByte(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would fail the first test.
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
         u == '_';
}

}  // namespace

// A lead byte takes the continuation bytes its character needs (as many as follow); every
// other byte (ASCII, a stray continuation byte, an invalid lead) is a character of its own.
std::size_t EditText::NextBoundary(std::string_view text, std::size_t i) {
  if (i >= text.size()) return text.size();
  const auto lead = static_cast<unsigned char>(text[i]);
  // The bytes E2 97 8F make one step of 3; E2 41 steps by 1 only, since 41 continues nothing.
  const int continuation = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2
                           : lead >= 0xC0 && lead < 0xE0 ? 1 : 0;
  ++i;
  for (int k = 0; k < continuation && i < text.size() && IsContinuation(text[i]); ++k) ++i;
  return i;
}

// Every byte that is not a continuation byte starts a character, so the boundaries around `i`
// are found by walking forward from the nearest such byte before it.
std::size_t EditText::PreviousBoundary(std::string_view text, std::size_t i) {
  i = std::min(i, text.size());
  if (i == 0) return 0;
  // Byte i - 1 belongs to the character before `i`, so snapping it back gives that character's
  // start.
  return Snap(text, i - 1);
}

std::size_t EditText::Snap(std::string_view text, std::size_t i) {
  if (i >= text.size()) return text.size();
  std::size_t boundary = i;
  while (boundary > 0 && IsContinuation(text[boundary])) --boundary;
  // The walk back can pass stray continuation bytes, which are characters of their own. For 41 80
  // 80 and i = 2 it reaches 0, and this loop steps forward again through 1 to 2.
  for (std::size_t next = NextBoundary(text, boundary); next <= i; next = NextBoundary(text, next)) {
    boundary = next;
  }
  return boundary;
}

bool EditText::AppendUtf8(std::string* out, char32_t c) { return gdi::AppendUtf8(out, c); }

void EditText::Changed() { stops_ = gdi::CursorStopsOf(text_); }

std::size_t EditText::NextStop(std::size_t i) const {
  if (i >= text_.size()) return text_.size();
  // The size test comes first, so the end of the text is a stop without a lookup.
  while (++i < text_.size() && !stops_.cursor[i]) {}
  return i;
}

std::size_t EditText::PreviousStop(std::size_t i) const {
  i = std::min(i, text_.size());
  if (i == 0) return 0;
  while (--i > 0 && !stops_.cursor[i]) {}
  return i;
}

std::size_t EditText::SnapToStop(std::size_t i) const {
  if (i >= text_.size()) return text_.size();
  while (i > 0 && !stops_.cursor[i]) --i;
  return i;
}

void EditText::SetText(std::string text) {
  text_ = std::move(text);
  Changed();
  caret_ = anchor_ = 0;
}

bool EditText::EraseSelection() {
  if (!HasSelection()) return false;
  const std::size_t start = SelectionStart();
  text_.erase(start, SelectionEnd() - start);
  Changed();
  caret_ = anchor_ = start;
  return true;
}

bool EditText::Insert(std::string_view utf8) {
  // Selected bytes are about to go, so they count as room: with a limit of 10 and 9 bytes of which
  // 4 are selected, 5 are kept and 5 may come in.
  const std::size_t kept = text_.size() - (SelectionEnd() - SelectionStart());
  // SetText may have left more than limit_ bytes; the unsigned subtraction would then wrap round
  // to a huge room.
  const std::size_t room = kept >= limit_ ? 0 : limit_ - kept;
  // With room for 4 bytes and two three-byte characters, Snap gives 3 and one whole character goes
  // in.
  if (utf8.size() > room) utf8 = utf8.substr(0, Snap(utf8, room));
  // With nothing to insert, the selection is still deleted, and the result says whether there was
  // one.
  if (utf8.empty()) return EraseSelection();
  EraseSelection();
  text_.insert(caret_, utf8);
  Changed();
  // What was inserted may join a cluster with the marks after it; the caret goes after it all.
  const std::size_t end = caret_ + utf8.size();
  caret_ = anchor_ = stops_.cursor[end] ? end : NextStop(end);
  return true;
}

bool EditText::Backspace() {
  if (EraseSelection()) return true;
  if (caret_ == 0) return false;
  // The later offset wins, so the erasure never reaches past the previous stop. For a cluster of
  // two three-byte characters at 3 to 9, start is max(3, 6) = 6 where the flag is set, else 3.
  const std::size_t start = stops_.erase_character_before[caret_]
                                ? std::max(PreviousStop(caret_), PreviousBoundary(text_, caret_))
                                : PreviousStop(caret_);
  text_.erase(start, caret_ - start);
  Changed();
  // What is left may form a new cluster with its neighbours, so `start` need not be a stop any
  // more.
  caret_ = anchor_ = SnapToStop(start);
  return true;
}

bool EditText::Delete() {
  if (EraseSelection()) return true;
  if (caret_ >= text_.size()) return false;
  text_.erase(caret_, NextStop(caret_) - caret_);
  Changed();
  // The bytes on both sides of the gap now meet and may join into one cluster around the caret.
  caret_ = anchor_ = SnapToStop(caret_);
  return true;
}

std::size_t EditText::WordLeft(std::size_t i) const {
  while (i > 0 && !IsWordByte(text_[i - 1])) i = PreviousStop(i);
  while (i > 0 && IsWordByte(text_[i - 1])) i = PreviousStop(i);
  return i;
}

std::size_t EditText::WordRight(std::size_t i) const {
  while (i < text_.size() && IsWordByte(text_[i])) i = NextStop(i);
  while (i < text_.size() && !IsWordByte(text_[i])) i = NextStop(i);
  return i;
}

void EditText::MoveLeft(Extend extend, Step step) {
  // A plain character step only collapses the selection to its start; a word step moves on from
  // the caret.
  if (extend == Extend::No && HasSelection() && step == Step::Character) {
    caret_ = anchor_ = SelectionStart();
    return;
  }
  SetCaret(step == Step::Word ? WordLeft(caret_) : PreviousStop(caret_), extend);
}

void EditText::MoveRight(Extend extend, Step step) {
  if (extend == Extend::No && HasSelection() && step == Step::Character) {
    caret_ = anchor_ = SelectionEnd();
    return;
  }
  SetCaret(step == Step::Word ? WordRight(caret_) : NextStop(caret_), extend);
}

void EditText::Home(Extend extend) { SetCaret(0, extend); }
void EditText::End(Extend extend) { SetCaret(text_.size(), extend); }

void EditText::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void EditText::SetCaret(std::size_t position, Extend extend) {
  caret_ = SnapToStop(position);
  if (extend == Extend::No) anchor_ = caret_;
}

void EditText::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = SnapToStop(anchor);
  caret_ = SnapToStop(caret);
}

void EditText::SelectWordAt(std::size_t position) {
  position = SnapToStop(position);
  // At the end of the text the byte before decides, so position 2 in "ab" selects 0 to 2. An empty
  // text gives an empty range.
  const bool word = position < text_.size() ? IsWordByte(text_[position])
                                            : position > 0 && IsWordByte(text_[position - 1]);
  // Both ends grow while the bytes are of the same kind as `word`, so punctuation and spaces next
  // to each other are selected as one run.
  std::size_t start = position;
  std::size_t end = position;
  while (start > 0 && IsWordByte(text_[start - 1]) == word) start = PreviousStop(start);
  while (end < text_.size() && IsWordByte(text_[end]) == word) end = NextStop(end);
  anchor_ = start;
  caret_ = end;
}

}  // namespace platform::controls
