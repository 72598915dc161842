#include "platform/controls/theme.h"

#include "platform/controls/notify.h"
#include "platform/gdi/gdi.h"

namespace platform::controls {

void FillSys(HDC dc, const RECT& rect, int index) { FillRect(dc, &rect, GetSysColorBrush(index)); }

void Frame3d(HDC dc, const RECT& r, int top_left, int bottom_right) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  FillSys(dc, {r.left, r.top, r.right - 1, r.top + 1}, top_left);
  FillSys(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, top_left);
  FillSys(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  FillSys(dc, {r.right - 1, r.top, r.right, r.bottom - 1}, bottom_right);
}

void RaisedEdge(HDC dc, RECT* rect) {
  Frame3d(dc, *rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
  InflateRect(rect, -1, -1);
  Frame3d(dc, *rect, COLOR_3DLIGHT, COLOR_BTNSHADOW);
  InflateRect(rect, -1, -1);
}

void SunkenEdge(HDC dc, RECT* rect) {
  Frame3d(dc, *rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  InflateRect(rect, -1, -1);
  Frame3d(dc, *rect, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  InflateRect(rect, -1, -1);
}

void ButtonFace(HDC dc, RECT* rect, ButtonLook look, bool is_default) {
  FillSys(dc, *rect, COLOR_BTNFACE);
  if (is_default || look == ButtonLook::Pushed) {
    Frame3d(dc, *rect, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    InflateRect(rect, -1, -1);
  }
  if (look == ButtonLook::Pushed) {
    Frame3d(dc, *rect, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    InflateRect(rect, -1, -1);
  } else {
    RaisedEdge(dc, rect);
  }
}

void DownArrow(HDC dc, const RECT& rect, int index) {
  // Rows 7, 5, 3 and 1 pixels wide.
  const int cx = (rect.left + rect.right) / 2;
  const int top = (rect.top + rect.bottom) / 2 - 2;
  for (int row = 0; row < 4; ++row) {
    FillSys(dc, {cx - 3 + row, top + row, cx + 4 - row, top + row + 1}, index);
  }
}

void CheckMark(HDC dc, int x, int y, int index) {
  // Each column is three pixels tall; the columns' tops trace the tick.
  static constexpr int kTops[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i) FillSys(dc, {x + i, y + kTops[i], x + i + 1, y + kTops[i] + 3}, index);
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
    OffsetRect(&shifted, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text, -1, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text, -1, &rect, format);
  }
  SelectObject(dc, old_font);
}

}  // namespace platform::controls
