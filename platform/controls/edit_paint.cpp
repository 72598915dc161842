// How an edit looks and where its characters lie: a sunken white field (gray when read-only or
// disabled), the text scrolled by EditState::scroll, the selection in the highlight colours
// while the edit has the focus, and a one-pixel caret. Positions come from the text's layout
// (platform/gdi/text_caret.h), so they hold in right-to-left and mixed text too. A password
// edit shows one bullet for each character instead of its text.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/controls/controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/notify.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_caret.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

// In 96-dpi pixels: between the border and the text, and the caret's width.
constexpr int kMargin = 2;
constexpr int kCaretWidth = 1;

bool HasBorder(HWND hwnd) {
  return (GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER) ||
         (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// What the edit shows, and how positions in its text map to positions in what is shown.
class ShownText {
 public:
  ShownText(HWND hwnd, const EditState& s) : text_(s.model.text()), masked_(EditIsPassword(hwnd)) {
    if (!masked_) return;
    const std::string& text = s.model.text();
    for (std::size_t i = 0; i < text.size(); i = EditText::NextBoundary(text, i)) shown_ += kBullet;
  }
  const std::string& text() const { return masked_ ? shown_ : text_; }
  std::size_t ToShown(std::size_t offset) const {
    if (!masked_) return offset;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < offset && i < text_.size(); i = EditText::NextBoundary(text_, i)) ++characters;
    return characters * kBullet.size();
  }
  std::size_t FromShown(std::size_t offset) const {
    if (!masked_) return offset;
    std::size_t i = 0;
    for (std::size_t k = 0; k < offset / kBullet.size() && i < text_.size(); ++k) i = EditText::NextBoundary(text_, i);
    return i;
  }

 private:
  static constexpr std::string_view kBullet = "\u25CF";
  const std::string& text_;
  bool masked_;
  std::string shown_;
};

gdi::TextCaret CaretOf(const ShownText& shown, const EditState& s) { return gdi::TextCaret(s.font, shown.text()); }

int BorderWidth(HWND hwnd) { return HasBorder(hwnd) ? 2 * EdgeLine() : 0; }

// Where the text's line starts when nothing is scrolled: alignment applies only to text that
// fits, with the caret after it.
int AlignedLeft(HWND hwnd, const gdi::TextCaret& caret, const RECT& area) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const int free = (area.right - area.left) - caret.Width() - Scaled(kCaretWidth);
  if (free <= 0) return area.left;
  if (style & ES_RIGHT) return area.left + free;
  if (style & ES_CENTER) return area.left + free / 2;
  return area.left;
}

}  // namespace

RECT EditTextArea(HWND hwnd) {
  RECT area;
  GetClientRect(hwnd, &area);
  const int inset = BorderWidth(hwnd) + Scaled(kMargin);
  InflateRect(&area, -inset, -BorderWidth(hwnd));
  if (area.right < area.left) area.right = area.left;
  return area;
}

int EditTextX(HWND hwnd, const EditState& s, std::size_t offset) {
  const ShownText shown(hwnd, s);
  const gdi::TextCaret caret = CaretOf(shown, s);
  return AlignedLeft(hwnd, caret, EditTextArea(hwnd)) - s.scroll + caret.X(shown.ToShown(offset));
}

std::size_t EditOffsetAt(HWND hwnd, const EditState& s, int x) {
  const ShownText shown(hwnd, s);
  const gdi::TextCaret caret = CaretOf(shown, s);
  return shown.FromShown(caret.OffsetAt(x - (AlignedLeft(hwnd, caret, EditTextArea(hwnd)) - s.scroll)));
}

void EditScrollToCaret(HWND hwnd, EditState* s) {
  const RECT area = EditTextArea(hwnd);
  const int view = area.right - area.left;
  const ShownText shown(hwnd, *s);
  const gdi::TextCaret layout = CaretOf(shown, *s);
  const int caret = layout.X(shown.ToShown(s->model.caret()));
  const int total = layout.Width();
  // Jump by a quarter of the box, as desktop edits do, so typing does not scroll every key.
  if (caret < s->scroll) s->scroll = std::max(0, caret - view / 4);
  const int caret_width = Scaled(kCaretWidth);
  if (caret >= s->scroll + view) s->scroll = caret - view + view / 4 + caret_width;
  // Never leave empty room on the right while text is hidden on the left.
  s->scroll = std::max(0, std::min(s->scroll, total + caret_width - view));
}

void PaintEdit(HWND hwnd, const EditState& s) {
  PaintBuffer paint(hwnd);
  HDC dc = paint.dc();
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const bool editable = enabled && !(style & ES_READONLY);
  HBRUSH background = AskParentForColors(hwnd, dc, editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  const COLORREF text_color = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(dc, &paint.client(), background);

  const RECT area = EditTextArea(hwnd);
  const ShownText shown(hwnd, s);
  const std::string& text = shown.text();
  HGDIOBJ old_font = SelectObject(dc, FontOrDefault(s.font));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const int top = area.top + std::max(0, static_cast<int>((area.bottom - area.top - metrics.tmHeight) / 2));
  SetBkMode(dc, TRANSPARENT);

  // The line is drawn whole, so that letters join across the selection's edges; the selected
  // spans (several where directions mix) are drawn again over the highlight, cut to each span.
  const gdi::TextCaret caret = CaretOf(shown, s);
  const int left = AlignedLeft(hwnd, caret, area) - s.scroll;
  SetTextColor(dc, text_color);
  TextOutA(dc, left, top, text.data(), static_cast<int>(text.size()));
  const bool show_selection = s.model.HasSelection() && (s.focused || (style & ES_NOHIDESEL));
  if (show_selection) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    for (const auto& [from, to] : caret.Spans(shown.ToShown(s.model.SelectionStart()), shown.ToShown(s.model.SelectionEnd()))) {
      const RECT span{left + from, top, left + to, top + metrics.tmHeight};
      FillSys(dc, span, COLOR_HIGHLIGHT);
      ExtTextOutA(dc, left, top, ETO_CLIPPED, &span, text.data(), static_cast<UINT>(text.size()), nullptr);
    }
  }
  if (s.focused && s.caret_on) {
    const int x = left + caret.X(shown.ToShown(s.model.caret()));
    FillSys(dc, {x, top, x + Scaled(kCaretWidth), top + metrics.tmHeight}, COLOR_WINDOWTEXT);
  }
  SelectObject(dc, old_font);

  // Text scrolled past the text area is covered again by the margins and the border.
  RECT client = paint.client();
  RECT inner = client;
  InflateRect(&inner, -BorderWidth(hwnd), -BorderWidth(hwnd));
  const RECT left_margin{inner.left, inner.top, area.left, inner.bottom};
  const RECT right_margin{area.right, inner.top, inner.right, inner.bottom};
  FillRect(dc, &left_margin, background);
  FillRect(dc, &right_margin, background);
  if (HasBorder(hwnd)) SunkenEdge(dc, &client);
}

}  // namespace platform::controls
