#include "platform/gdi/text_lines.h"

#include "platform/gdi/text_breaks.h"

namespace platform::gdi {
namespace {

TextLine Slice(const TextLine& line, std::size_t first, std::size_t last) {
  TextLine out;
  out.text = line.text.substr(first, last - first);
  for (std::size_t m : line.marked) {
    if (m >= first && m < last) out.marked.push_back(m - first);
  }
  return out;
}

int WidthOf(const FaceRequest& face, std::string_view text, int tab_width) {
  return ShapeLine(face, text, tab_width)->Width();
}

}  // namespace

TextLine StripPrefixes(std::string_view text, bool hide) {
  TextLine out;
  out.text.reserve(text.size());
  bool mark_next = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && !mark_next) {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out.text.push_back('&');
        ++i;
      } else {
        mark_next = true;
      }
      continue;
    }
    if (mark_next && !hide) out.marked.push_back(out.text.size());
    mark_next = false;
    out.text.push_back(text[i]);
  }
  return out;
}

std::vector<TextLine> SplitParagraphs(const TextLine& text) {
  std::vector<TextLine> out;
  const std::string& t = text.text;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i < t.size() && t[i] != '\r' && t[i] != '\n') continue;
    out.push_back(Slice(text, start, i));
    if (i + 1 < t.size() && t[i] == '\r' && t[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return out;
}

TextLine Clean(const TextLine& line, Tabs tabs) {
  const CleanText clean = CleanUtf8(line.text, tabs);
  TextLine out{clean.text, {}};
  for (std::size_t m : line.marked) out.marked.push_back(clean.CleanOffset(m));
  return out;
}

std::vector<TextLine> WrapWords(const FaceRequest& face, const TextLine& paragraph, int max_width,
                                int tab_width) {
  const std::string& text = paragraph.text;
  const std::size_t n = text.size();
  const TextBreaks breaks = BreaksOf(text);
  // The end of a line that breaks at `at`: the blanks before the break are dropped.
  auto trimmed = [&](std::size_t start, std::size_t at) {
    std::size_t end = at;
    while (end > start) {
      std::size_t previous = end - 1;
      while (previous > start && !breaks.cursor[previous]) --previous;
      if (!breaks.blank[previous]) break;
      end = previous;
    }
    return end;
  };
  std::vector<TextLine> lines;
  std::size_t start = 0;
  do {
    // Take words while the line up to the word's end fits; the first word always goes in.
    std::size_t line_end = n, next_start = n;
    bool has_word = false;
    for (std::size_t at = start + 1; at <= n; ++at) {
      if (at < n && !breaks.wrap[at]) continue;
      const std::size_t end = trimmed(start, at);
      if (has_word && WidthOf(face, std::string_view(text).substr(start, end - start), tab_width) > max_width) {
        break;
      }
      has_word = true;
      line_end = end;
      next_start = at;
    }
    lines.push_back(Slice(paragraph, start, line_end));
    start = next_start;
  } while (start < n);
  return lines;
}

TextLine EndEllipsis(const FaceRequest& face, const TextLine& line, int max_width, int tab_width) {
  if (WidthOf(face, line.text, tab_width) <= max_width) return line;
  const TextBreaks breaks = BreaksOf(line.text);
  std::vector<std::size_t> stops;
  for (std::size_t i = 0; i < line.text.size(); ++i) {
    if (breaks.cursor[i]) stops.push_back(i);
  }
  auto fits = [&](std::size_t keep) {
    return WidthOf(face, line.text.substr(0, keep) + "...", tab_width) <= max_width;
  };
  // The widest prefix that fits with the dots; shaped widths grow with the prefix, so halving
  // finds it. An empty prefix is taken even when the dots alone are too wide.
  std::size_t low = 0, high = stops.size();  // stops[low] fits (the empty prefix at 0)
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    if (fits(stops[middle])) low = middle;
    else high = middle;
  }
  const std::size_t keep = stops.empty() ? 0 : stops[low];
  TextLine out = Slice(line, 0, keep);
  out.text += "...";
  return out;
}

}  // namespace platform::gdi
