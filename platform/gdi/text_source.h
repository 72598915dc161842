// Text as the drawing calls receive it, bytes meant as UTF-8, made fit for layout: malformed
// bytes become U+FFFD (one per byte, so that any byte string can be drawn), control characters
// become invisible characters that take no room, and a map leads from each byte of the result
// back to the byte it came from, so that caret offsets can be given in the caller's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

struct CleanText {
  std::string text;  // valid UTF-8
  // For each byte of `text`, and one past its end: the offset in the source it came from.
  std::vector<std::size_t> source;

  // The first byte of `text` that came from `source_offset` or later.
  std::size_t CleanOffset(std::size_t source_offset) const;
};

// With Tabs::Expand a tab stays a tab for the line's tab stops; otherwise it takes no room but
// still separates words.
enum class Tabs { Hide, Expand };

CleanText CleanUtf8(std::string_view bytes, Tabs tabs = Tabs::Hide);

// Appends the UTF-8 form of a Unicode code point; false for surrogates and values beyond
// U+10FFFF, which are no characters.
bool AppendUtf8(std::string* out, char32_t code_point);

}  // namespace platform::gdi
