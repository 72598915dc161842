// The line work of DrawTextA: mnemonic prefixes and paragraphs on the caller's bytes, then word
// wrapping and end ellipses on clean text, measured by shaping each candidate line exactly as
// it will be drawn.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/text_shaper.h"
#include "platform/gdi/text_source.h"

namespace platform::gdi {

// A line of text and the offsets of the characters that carry a mnemonic underline.
struct TextLine {
  std::string text;
  std::vector<std::size_t> marked;
};

// "&x" shows x underlined (not underlined when `hide`), "&&" shows "&", a lone trailing "&"
// shows nothing. On the caller's bytes.
TextLine StripPrefixes(std::string_view text, bool hide);
// Splits at CR LF, LF and CR.
std::vector<TextLine> SplitParagraphs(const TextLine& text);
// The clean form of a line (text_source.h), its marks moved along.
TextLine Clean(const TextLine& line, Tabs tabs);

// On clean text from here on.
// Breaks where text_breaks.h allows so that lines fit `max_width` where they can; a word wider
// than the whole width keeps a line of its own and overflows. Blanks at a break are dropped.
std::vector<TextLine> WrapWords(const FaceRequest& face, const TextLine& paragraph, int max_width,
                                int tab_width);
// Cuts a line wider than `max_width` at a cursor stop and ends it with "...", the whole within
// the width where any of it fits.
TextLine EndEllipsis(const FaceRequest& face, const TextLine& line, int max_width, int tab_width);

}  // namespace platform::gdi
