/*
 * Turns UTF-8 bytes into code points, then places one glyph per code point along a pen that starts
 * at 0. The index of a code point is also the index of its glyph and its position.
 */
#include "platform/gdi/text_layout.h"

namespace platform::gdi {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text: E2 82 at the very end needs index i +
    // 2, which equals the size, so it is malformed.
    bool valid = i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      if ((next & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are as malformed as broken sequences.
    if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Skips one byte only, so decoding resumes at the next byte: C0 80 gives two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

GlyphRun LayOut(FontInstance& font, const std::vector<char32_t>& text, int tab_width) {
  GlyphRun run;
  run.glyphs.resize(text.size());
  run.x.resize(text.size());
  font.Glyphs(text.data(), text.size(), run.glyphs.data());
  int pen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    run.x[i] = pen;
    if (text[i] == U'\t' && tab_width > 0) {
      // Moves strictly forward: with a width of 8, a pen at 10 goes to 16 and a pen at 16 goes to
      // 24.
      pen = (pen / tab_width + 1) * tab_width;
    } else {
      pen += run.glyphs[i]->advance;
    }
  }
  run.width = pen;
  return run;
}

}  // namespace platform::gdi
