// The line work of DrawTextA: mnemonic prefixes, paragraphs, word wrapping and end ellipses,
// on decoded text.
#pragma once

#include <vector>

#include "platform/gdi/font_instance.h"

namespace platform::gdi {

// A line of text and which of its characters carry a mnemonic underline.
struct TextLine {
  std::vector<char32_t> text;
  std::vector<bool> marked;  // empty, or one flag per character
};

// "&x" shows x underlined (not underlined when `hide`), "&&" shows "&", a lone trailing "&"
// shows nothing.
TextLine StripPrefixes(const std::vector<char32_t>& text, bool hide);
// Splits at CR LF, LF and CR.
std::vector<TextLine> SplitParagraphs(const TextLine& text);
// Breaks after runs of blanks so that lines fit `max_width` where they can; a word wider than
// the whole width keeps a line of its own and overflows.
std::vector<TextLine> WrapWords(FontInstance& font, const TextLine& paragraph, int max_width,
                                int tab_width);
// Cuts a line wider than `max_width` and ends it with "...", the whole within the width.
TextLine EndEllipsis(FontInstance& font, const TextLine& line, int max_width, int tab_width);

}  // namespace platform::gdi
