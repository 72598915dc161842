// The caret geometry of one line of text as TextOutA draws it in a font, for edit controls:
// where the caret stands for an offset, which offset a click lands on, and which spans a
// selection covers, right through mixed-direction text. Offsets are byte offsets into the
// UTF-8 text given, at its cursor stops (text_breaks.h CursorStopsOf).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/text_shaper.h"
#include "platform/gdi/text_source.h"
#include "platform/types.h"

namespace platform::gdi {

// Lays the text out once (through the same cache as TextOutA) and answers from that layout.
class TextCaret {
 public:
  // A font handle that names no font stands for the default GUI font.
  TextCaret(HFONT font, std::string_view text);

  int Width() const { return line_->Width(); }
  int X(std::size_t offset) const;
  std::size_t OffsetAt(int x) const;
  // Left to right, in the line's own coordinates.
  std::vector<std::pair<int, int>> Spans(std::size_t from, std::size_t to) const;

 private:
  CleanText clean_;
  std::shared_ptr<const ShapedLine> line_;
};

}  // namespace platform::gdi
