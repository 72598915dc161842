// Where a list box's rows and scroll bar lie, and how it looks: a sunken white field (a black
// line around a drop-down), rows in the window text colour, the selected row in the highlight
// colours, a dotted focus frame on it while the list has the focus.
#include <algorithm>

#include "platform/controls/list_box.h"
#include "platform/controls/notify.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

constexpr int kTextIndent = 2;  // 96-dpi pixels

// A drop-down's list has a one-line frame; a list box with a border a sunken edge.
bool HasSunkenEdge(HWND hwnd, const ListBoxState& s) {
  return !s.combo && ((GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER) ||
                      (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
}

int BorderWidth(HWND hwnd, const ListBoxState& s) {
  if (s.combo) return EdgeLine();
  return HasSunkenEdge(hwnd, s) ? 2 * EdgeLine() : 0;
}

RECT Inner(HWND hwnd, const ListBoxState& s) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int b = BorderWidth(hwnd, s);
  InflateRect(&r, -b, -b);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool NeedsScrollBar(HWND hwnd, const ListBoxState& s) {
  if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL)) return false;
  const RECT inner = Inner(hwnd, s);
  return s.model.Count() > (inner.bottom - inner.top) / ListItemHeight(s.font);
}

}  // namespace

int ListItemHeight(HFONT font) { return LineHeight(font) + Scaled(2); }

RECT ListRowsArea(HWND hwnd, const ListBoxState& s) {
  RECT r = Inner(hwnd, s);
  if (NeedsScrollBar(hwnd, s)) r.right = std::max(r.left, r.right - ScrollBarWidth());
  return r;
}

int ListVisibleRows(HWND hwnd, const ListBoxState& s) {
  const RECT r = ListRowsArea(hwnd, s);
  return std::max(1, static_cast<int>((r.bottom - r.top) / ListItemHeight(s.font)));
}

VScrollBar ListScrollBar(HWND hwnd, const ListBoxState& s) {
  RECT bar{};
  if (NeedsScrollBar(hwnd, s)) {
    const RECT inner = Inner(hwnd, s);
    bar = {std::max(inner.left, inner.right - ScrollBarWidth()), inner.top, inner.right, inner.bottom};
  }
  return VScrollBar::LayOut(bar, s.model.Count(), ListVisibleRows(hwnd, s), s.model.top());
}

int ListItemAt(HWND hwnd, const ListBoxState& s, POINT p) {
  const RECT rows = ListRowsArea(hwnd, s);
  if (!PtInRect(&rows, p)) return -1;
  const int index = s.model.top() + static_cast<int>((p.y - rows.top) / ListItemHeight(s.font));
  return index < s.model.Count() ? index : -1;
}

void PaintListBox(HWND hwnd, const ListBoxState& s) {
  PaintBuffer paint(hwnd);
  HDC dc = paint.dc();
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  HBRUSH background = s.combo ? GetSysColorBrush(COLOR_WINDOW)
                              : AskParentForColors(hwnd, dc, WM_CTLCOLORLISTBOX);
  const COLORREF text_color = !enabled ? GetSysColor(COLOR_GRAYTEXT)
                              : s.combo ? GetSysColor(COLOR_WINDOWTEXT)
                                        : GetTextColor(dc);
  FillRect(dc, &paint.client(), background);

  const RECT rows = ListRowsArea(hwnd, s);
  const int height = ListItemHeight(s.font);
  HGDIOBJ old_font = SelectObject(dc, FontOrDefault(s.font));
  SetBkMode(dc, TRANSPARENT);
  for (int i = s.model.top(), y = rows.top; i < s.model.Count() && y < rows.bottom; ++i, y += height) {
    const RECT row{rows.left, y, rows.right, std::min<LONG>(y + height, rows.bottom)};
    const bool selected = i == s.model.selection();
    if (selected) FillSys(dc, row, COLOR_HIGHLIGHT);
    SetTextColor(dc, selected && enabled ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
    RECT text = row;
    text.left += Scaled(kTextIndent);
    DrawTextA(dc, s.model.At(i)->text.c_str(), -1, &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (selected && s.focused) DrawFocusRect(dc, &row);
  }
  // An empty list box with the focus shows the frame on its first row.
  if (s.focused && s.model.selection() < 0 && !s.combo) {
    const RECT first{rows.left, rows.top, rows.right, std::min<LONG>(rows.top + height, rows.bottom)};
    DrawFocusRect(dc, &first);
  }
  SelectObject(dc, old_font);

  const VScrollBar bar = ListScrollBar(hwnd, s);
  if (!IsRectEmpty(&bar.bar)) bar.Paint(dc, s.scroll_pressed);
  RECT frame = paint.client();
  if (s.combo) {
    Frame3d(dc, frame, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
  } else if (HasSunkenEdge(hwnd, s)) {
    SunkenEdge(dc, &frame);
  }
}

}  // namespace platform::controls
