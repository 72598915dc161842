// How an edit looks and where its characters lie: a sunken white field (gray when read-only or
// disabled), the text scrolled by EditState::scroll, the selection in the highlight colours
// while the edit has the focus, and a one-pixel caret.
#include <algorithm>
#include <cstdlib>

#include "platform/controls/controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/notify.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

constexpr int kMargin = 2;  // between the border and the text

bool HasBorder(HWND hwnd) {
  return (GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER) ||
         (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

int Width(HWND, const EditState& s, std::size_t bytes) {
  MeasureContext measure(s.font);
  return measure.Width(s.model.text().data(), static_cast<int>(bytes));
}

// Where the text's first character starts when nothing is scrolled: alignment applies only to
// text that fits.
int AlignedLeft(HWND hwnd, const EditState& s, const RECT& area) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const int free = (area.right - area.left) - Width(hwnd, s, s.model.text().size()) - 1;
  if (free <= 0) return area.left;
  if (style & ES_RIGHT) return area.left + free;
  if (style & ES_CENTER) return area.left + free / 2;
  return area.left;
}

}  // namespace

RECT EditTextArea(HWND hwnd) {
  RECT area;
  GetClientRect(hwnd, &area);
  const int inset = (HasBorder(hwnd) ? 2 : 0) + kMargin;
  InflateRect(&area, -inset, HasBorder(hwnd) ? -2 : 0);
  if (area.right < area.left) area.right = area.left;
  return area;
}

int EditTextX(HWND hwnd, const EditState& s, std::size_t offset) {
  const RECT area = EditTextArea(hwnd);
  return AlignedLeft(hwnd, s, area) - s.scroll + Width(hwnd, s, offset);
}

std::size_t EditOffsetAt(HWND hwnd, const EditState& s, int x) {
  const std::string& text = s.model.text();
  const int origin = AlignedLeft(hwnd, s, EditTextArea(hwnd)) - s.scroll;
  MeasureContext measure(s.font);
  std::size_t best = 0;
  int best_distance = std::abs(x - origin);
  for (std::size_t i = EditText::NextBoundary(text, 0); i <= text.size() && i > best;
       i = EditText::NextBoundary(text, i)) {
    const int distance = std::abs(x - (origin + measure.Width(text.data(), static_cast<int>(i))));
    if (distance > best_distance) break;  // positions only grow from here
    best = i;
    best_distance = distance;
    if (i == text.size()) break;
  }
  return best;
}

void EditScrollToCaret(HWND hwnd, EditState* s) {
  const RECT area = EditTextArea(hwnd);
  const int view = area.right - area.left;
  const int caret = Width(hwnd, *s, s->model.caret());
  const int total = Width(hwnd, *s, s->model.text().size());
  // Jump by a quarter of the box, as desktop edits do, so typing does not scroll every key.
  if (caret < s->scroll) s->scroll = std::max(0, caret - view / 4);
  if (caret >= s->scroll + view) s->scroll = caret - view + view / 4 + 1;
  // Never leave empty room on the right while text is hidden on the left.
  s->scroll = std::max(0, std::min(s->scroll, total + 1 - view));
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
  const std::string& text = s.model.text();
  HGDIOBJ old_font = SelectObject(dc, FontOrDefault(s.font));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const int top = area.top + std::max(0, static_cast<int>((area.bottom - area.top - metrics.tmHeight) / 2));
  SetBkMode(dc, TRANSPARENT);

  auto x_of = [&](std::size_t offset) { return EditTextX(hwnd, s, offset); };
  auto draw = [&](std::size_t from, std::size_t to, COLORREF color) {
    if (to <= from) return;
    SetTextColor(dc, color);
    TextOutA(dc, x_of(from), top, text.data() + from, static_cast<int>(to - from));
  };
  const bool show_selection = s.model.HasSelection() && (s.focused || (style & ES_NOHIDESEL));
  if (show_selection) {
    const std::size_t a = s.model.SelectionStart();
    const std::size_t b = s.model.SelectionEnd();
    FillSys(dc, {x_of(a), top, x_of(b), top + metrics.tmHeight}, COLOR_HIGHLIGHT);
    draw(0, a, text_color);
    draw(a, b, GetSysColor(COLOR_HIGHLIGHTTEXT));
    draw(b, text.size(), text_color);
  } else {
    draw(0, text.size(), text_color);
  }
  if (s.focused && s.caret_on) {
    const int x = x_of(s.model.caret());
    FillSys(dc, {x, top, x + 1, top + metrics.tmHeight}, COLOR_WINDOWTEXT);
  }
  SelectObject(dc, old_font);

  // Text scrolled past the text area is covered again by the margins and the border.
  RECT client = paint.client();
  RECT inner = client;
  if (HasBorder(hwnd)) InflateRect(&inner, -2, -2);
  const RECT left_margin{inner.left, inner.top, area.left, inner.bottom};
  const RECT right_margin{area.right, inner.top, inner.right, inner.bottom};
  FillRect(dc, &left_margin, background);
  FillRect(dc, &right_margin, background);
  if (HasBorder(hwnd)) SunkenEdge(dc, &client);
}

}  // namespace platform::controls
