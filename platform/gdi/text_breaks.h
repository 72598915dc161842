// Where text may be cut, from the Unicode text segmentation rules as Pango applies them: the
// cursor stops a caret moves between (grapheme clusters: a letter with its combining marks, an
// emoji with its modifiers, a Devanagari syllable), the places DrawTextA may wrap a line, and
// the blanks trimmed at a wrapped line's end.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::gdi {

// One entry per byte offset of the text and one for its end; false inside characters.
struct TextBreaks {
  std::vector<bool> cursor;  // the caret may stand here
  // Backspace just after this position's cluster erases its last character rather than the
  // whole cluster (for a Devanagari vowel sign, say, but not for an accented Latin letter).
  std::vector<bool> erase_character_before;
  std::vector<bool> wrap;   // a wrapped line may start here
  std::vector<bool> blank;  // a blank character starts here
};

// Of clean text (text_source.h).
TextBreaks BreaksOf(std::string_view clean);

// The cursor stops of any bytes, by the offsets of those bytes: a malformed byte is a
// character of its own, as it is drawn.
TextBreaks CursorStopsOf(std::string_view bytes);

}  // namespace platform::gdi
