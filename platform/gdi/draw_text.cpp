// Formatted text in a rectangle: DrawTextA. Lines are laid out by text_lines.h, then each is
// drawn like TextOutA at its aligned position, cut to the rectangle unless DT_NOCLIP.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/gdi/spans.h"
#include "platform/gdi/text_lines.h"
#include "platform/gdi/text_setup.h"

using namespace platform::gdi;

namespace {

// The platform's tab stops: every eight average character widths.
constexpr int kTabStopChars = 8;

std::vector<TextLine> LinesOf(const FaceRequest& face, std::string_view text, UINT format,
                              int width, int tab_width) {
  TextLine all = (format & DT_NOPREFIX) ? TextLine{std::string(text), {}}
                                        : StripPrefixes(text, (format & DT_HIDEPREFIX) != 0);
  std::vector<TextLine> paragraphs =
      (format & DT_SINGLELINE) ? std::vector<TextLine>{all} : SplitParagraphs(all);
  const Tabs tabs = tab_width > 0 ? Tabs::Expand : Tabs::Hide;
  std::vector<TextLine> lines;
  for (const TextLine& paragraph : paragraphs) {
    const TextLine clean = Clean(paragraph, tabs);
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      for (TextLine& line : WrapWords(face, clean, width, tab_width)) lines.push_back(line);
    } else {
      lines.push_back(clean);
    }
  }
  if (format & DT_END_ELLIPSIS) {
    for (TextLine& line : lines) line = EndEllipsis(face, line, width, tab_width);
  }
  return lines;
}

// Where the underlines of a line's mnemonic characters go.
std::vector<std::pair<int, int>> MarkedSpans(const TextLine& line, const ShapedLine& shaped) {
  std::vector<std::pair<int, int>> spans;
  for (std::size_t m : line.marked) {
    std::size_t end = m + 1;
    while (end < line.text.size() && (static_cast<unsigned char>(line.text[end]) & 0xC0) == 0x80) ++end;
    for (const auto& span : shaped.Spans(m, end)) spans.push_back(span);
  }
  return spans;
}

}  // namespace

// DT_VCENTER and DT_BOTTOM act on single lines only, as the platform documents. The result is
// the height of the text, or with DT_VCENTER or DT_BOTTOM the offset from the rectangle's top
// to the bottom of the text; 0 on failure.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  if (!text || !rect) return 0;
  auto setup = TextSetupOf(dc);
  if (!setup) return 0;
  const std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  const FontMetrics& metrics = setup->font->Metrics();
  // Held to the int range: a caller's rectangle may span more than an int can count.
  const int width = static_cast<int>(std::clamp<long long>(
      static_cast<long long>(rect->right) - rect->left, INT32_MIN, INT32_MAX));
  const int tab_width = (format & DT_EXPANDTABS) ? kTabStopChars * metrics.average_width : 0;

  const std::vector<TextLine> lines =
      LinesOf(setup->face, std::string_view(text, size), format, width, tab_width);
  std::vector<std::shared_ptr<const ShapedLine>> shaped;
  int widest = 0;
  for (const TextLine& line : lines) {
    shaped.push_back(ShapeLine(setup->face, line.text, tab_width));
    widest = std::max(widest, shaped.back()->Width());
  }
  const int height = static_cast<int>(lines.size()) * metrics.height;
  if (format & DT_CALCRECT) {
    const RECT measured = SaturatedRect(rect->left, rect->top,
                                        static_cast<long long>(rect->left) + widest,
                                        static_cast<long long>(rect->top) + height);
    rect->right = measured.right;
    rect->bottom = measured.bottom;
    return height;
  }

  long long top = rect->top;
  const bool single = (format & DT_SINGLELINE) != 0;
  if (single && (format & DT_VCENTER)) {
    top = rect->top + (static_cast<long long>(rect->bottom) - rect->top - metrics.height) / 2;
  } else if (single && (format & DT_BOTTOM)) {
    top = static_cast<long long>(rect->bottom) - metrics.height;
  }

  const DrawTarget target = setup->context->Target();
  TargetLock lock(target);
  const Canvas canvas = target.View();
  if (canvas.top) {
    TextStyle style = setup->Style();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      long long x = rect->left;
      const int line_width = shaped[i]->Width();
      if (format & DT_CENTER) x = rect->left + (static_cast<long long>(width) - line_width) / 2;
      else if (format & DT_RIGHT) x = static_cast<long long>(rect->right) - line_width;
      style.marked = MarkedSpans(lines[i], *shaped[i]);
      const long long y = top + static_cast<long long>(i) * metrics.height;
      target.Changed(DrawLine(canvas, metrics, *shaped[i], x, y, style,
                              (format & DT_NOCLIP) ? nullptr : rect));
    }
  }
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) {
    return static_cast<int>(top + height - rect->top);
  }
  return height;
}
