#include "platform/controls/theme.h"

#include <algorithm>

#include "platform/controls/notify.h"
#include "platform/gdi/gdi.h"
#include "platform/window/scale.h"

namespace platform::controls {

void FillSys(HDC dc, const RECT& rect, int index) { FillRect(dc, &rect, GetSysColorBrush(index)); }

void Frame3d(HDC dc, const RECT& r, int top_left, int bottom_right) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  // Lines are one 96-dpi pixel thick; the bottom-right colour takes both far corners.
  const int line =
      std::min({Scaled(1), static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)});
  FillSys(dc, {r.left, r.top, r.right - line, r.top + line}, top_left);
  FillSys(dc, {r.left, r.top + line, r.left + line, r.bottom - line}, top_left);
  FillSys(dc, {r.left, r.bottom - line, r.right, r.bottom}, bottom_right);
  FillSys(dc, {r.right - line, r.top, r.right, r.bottom - line}, bottom_right);
}

int EdgeLine() { return Scaled(1); }

void RaisedEdge(HDC dc, RECT* rect) {
  Frame3d(dc, *rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
  InflateRect(rect, -EdgeLine(), -EdgeLine());
  Frame3d(dc, *rect, COLOR_3DLIGHT, COLOR_BTNSHADOW);
  InflateRect(rect, -EdgeLine(), -EdgeLine());
}

void SunkenEdge(HDC dc, RECT* rect) {
  Frame3d(dc, *rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  InflateRect(rect, -EdgeLine(), -EdgeLine());
  Frame3d(dc, *rect, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  InflateRect(rect, -EdgeLine(), -EdgeLine());
}

void ButtonFace(HDC dc, RECT* rect, ButtonLook look, bool is_default) {
  FillSys(dc, *rect, COLOR_BTNFACE);
  if (is_default || look == ButtonLook::Pushed) {
    Frame3d(dc, *rect, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    InflateRect(rect, -EdgeLine(), -EdgeLine());
  }
  if (look == ButtonLook::Pushed) {
    Frame3d(dc, *rect, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    InflateRect(rect, -EdgeLine(), -EdgeLine());
  } else {
    RaisedEdge(dc, rect);
  }
}

void Triangle(HDC dc, POINT apex, Pointing pointing, int index) {
  // Rows 1, 3, 5 ... pixels wide from the apex, Scaled(4) of them: 1 to 7 at 96 dpi. Drawn
  // row by row at the screen's size, so the slopes stay one pixel per row at any factor.
  const int rows = Scaled(4);
  for (int row = 0; row < rows; ++row) {
    switch (pointing) {
      case Pointing::Up: FillSys(dc, {apex.x - row, apex.y + row, apex.x + row + 1, apex.y + row + 1}, index); break;
      case Pointing::Down: FillSys(dc, {apex.x - row, apex.y - row, apex.x + row + 1, apex.y - row + 1}, index); break;
      case Pointing::Left: FillSys(dc, {apex.x + row, apex.y - row, apex.x + row + 1, apex.y + row + 1}, index); break;
      case Pointing::Right: FillSys(dc, {apex.x - row, apex.y - row, apex.x - row + 1, apex.y + row + 1}, index); break;
    }
  }
}

int TriangleDepth() { return Scaled(4); }

void DownArrow(HDC dc, const RECT& rect, int index) {
  const int cx = (rect.left + rect.right) / 2;
  const int top = (rect.top + rect.bottom) / 2 - TriangleDepth() / 2;
  Triangle(dc, {cx, top + TriangleDepth() - 1}, Pointing::Down, index);
}

int CheckMarkSize() { return Scaled(7); }

void CheckMark(HDC dc, int x, int y, int index) {
  // Columns `stroke` tall whose tops trace the tick: down one pixel a column to the turn, then
  // up one a column to the top-right corner. At 96 dpi the tops are 2 3 4 3 2 1 0.
  // The stroke keeps the 3:7 proportion, rounded down so that a 1.5 tick (11 pixels) does not
  // fill its box.
  const int size = CheckMarkSize();
  const int stroke = size * 3 / 7;
  for (int i = 0; i < size; ++i) {
    const int top = std::min(size - 2 * stroke + 1 + i, size - 1 - i);
    FillSys(dc, {x + i, y + top, x + i + 1, y + top + stroke}, index);
  }
}

void ControlText(HDC dc, HFONT font, const char* text, RECT rect, UINT format, Enabled enabled,
                 COLORREF color) {
  HGDIOBJ old_font = SelectObject(dc, FontOrDefault(font));
  SetBkMode(dc, TRANSPARENT);
  if (enabled == Enabled::Yes) {
    SetTextColor(dc, color);
    DrawTextA(dc, text, -1, &rect, format);
  } else {
    RECT shifted = rect;
    OffsetRect(&shifted, EdgeLine(), EdgeLine());
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text, -1, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text, -1, &rect, format);
  }
  SelectObject(dc, old_font);
}

}  // namespace platform::controls
