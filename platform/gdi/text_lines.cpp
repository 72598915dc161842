#include "platform/gdi/text_lines.h"

#include "platform/gdi/text_layout.h"

namespace platform::gdi {
namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

TextLine Slice(const TextLine& line, std::size_t first, std::size_t last) {
  TextLine out;
  out.text.assign(line.text.begin() + first, line.text.begin() + last);
  if (!line.marked.empty()) out.marked.assign(line.marked.begin() + first, line.marked.begin() + last);
  return out;
}

}  // namespace

TextLine StripPrefixes(const std::vector<char32_t>& text, bool hide) {
  TextLine out;
  bool mark_next = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&' && !mark_next) {
      if (i + 1 < text.size() && text[i + 1] == U'&') {
        out.text.push_back(U'&');
        out.marked.push_back(false);
        ++i;
      } else {
        mark_next = true;
      }
      continue;
    }
    out.text.push_back(text[i]);
    out.marked.push_back(mark_next && !hide);
    mark_next = false;
  }
  return out;
}

std::vector<TextLine> SplitParagraphs(const TextLine& text) {
  std::vector<TextLine> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.text.size(); ++i) {
    if (i < text.text.size() && text.text[i] != U'\r' && text.text[i] != U'\n') continue;
    out.push_back(Slice(text, start, i));
    if (i + 1 < text.text.size() && text.text[i] == U'\r' && text.text[i + 1] == U'\n') ++i;
    start = i + 1;
  }
  return out;
}

std::vector<TextLine> WrapWords(FontInstance& font, const TextLine& paragraph, int max_width,
                                int tab_width) {
  const GlyphRun run = LayOut(font, paragraph.text, tab_width);
  const std::size_t n = paragraph.text.size();
  auto x_at = [&](std::size_t i) { return i < n ? run.x[i] : run.width; };
  std::vector<TextLine> lines;
  std::size_t start = 0;
  do {
    // Take words while the line up to the word's end fits; the first word always goes in.
    std::size_t i = start, line_end = start, next_start = n;
    bool has_word = false;
    while (i < n) {
      std::size_t word_end = i;
      while (word_end < n && !IsBlank(paragraph.text[word_end])) ++word_end;
      if (has_word && x_at(word_end) - x_at(start) > max_width) break;
      has_word = true;
      std::size_t blanks_end = word_end;
      while (blanks_end < n && IsBlank(paragraph.text[blanks_end])) ++blanks_end;
      line_end = word_end;
      next_start = blanks_end;
      i = blanks_end;
    }
    lines.push_back(Slice(paragraph, start, line_end));
    start = next_start;
  } while (start < n);
  return lines;
}

TextLine EndEllipsis(FontInstance& font, const TextLine& line, int max_width, int tab_width) {
  const GlyphRun run = LayOut(font, line.text, tab_width);
  if (run.width <= max_width) return line;
  const std::vector<char32_t> dots = {U'.', U'.', U'.'};
  const int dots_width = LayOut(font, dots).width;
  auto end_of = [&](std::size_t i) { return i + 1 < line.text.size() ? run.x[i + 1] : run.width; };
  std::size_t keep = 0;
  while (keep < line.text.size() && end_of(keep) + dots_width <= max_width) ++keep;
  TextLine out = Slice(line, 0, keep);
  out.text.insert(out.text.end(), dots.begin(), dots.end());
  if (!out.marked.empty()) out.marked.insert(out.marked.end(), 3, false);
  return out;
}

}  // namespace platform::gdi
