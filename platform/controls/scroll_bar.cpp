#include "platform/controls/scroll_bar.h"

#include <algorithm>

#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

constexpr int kMinThumb = 8;

void Arrow(HDC dc, const RECT& r, bool up, bool pressed, int color) {
  RECT face = r;
  ButtonFace(dc, &face, pressed ? ButtonLook::Pushed : ButtonLook::Raised, false);
  const int shift = pressed ? 1 : 0;
  const int cx = (r.left + r.right) / 2 + shift;
  const int cy = (r.top + r.bottom) / 2 + shift;
  for (int row = 0; row < 4; ++row) {
    const int y = up ? cy - 2 + row : cy + 1 - row;
    FillSys(dc, {cx - row, y, cx + row + 1, y + 1}, color);
  }
}

}  // namespace

int ScrollBarWidth() {
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  return width > 0 ? width : 16;
}

VScrollBar VScrollBar::LayOut(const RECT& bar, int total, int page, int position) {
  VScrollBar s;
  s.bar = bar;
  s.total = total;
  s.page = page;
  s.position = position;
  const int width = bar.right - bar.left;
  const int height = bar.bottom - bar.top;
  const int arrow = std::min(width, height / 2);
  s.up = {bar.left, bar.top, bar.right, bar.top + arrow};
  s.down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  s.track = {bar.left, s.up.bottom, bar.right, s.down.top};
  const int track = s.track.bottom - s.track.top;
  if (total > page && page > 0 && track >= kMinThumb) {
    const int length = std::max(kMinThumb, track * page / total);
    const int range = total - page;
    const int top = s.track.top + (track - length) * std::min(position, range) / range;
    s.thumb = {bar.left, top, bar.right, top + length};
  }
  return s;
}

ScrollPart VScrollBar::HitTest(POINT p) const {
  if (!PtInRect(&bar, p)) return ScrollPart::None;
  if (PtInRect(&up, p)) return ScrollPart::LineUp;
  if (PtInRect(&down, p)) return ScrollPart::LineDown;
  if (IsRectEmpty(&thumb)) return ScrollPart::None;
  if (p.y < thumb.top) return ScrollPart::PageUp;
  if (p.y >= thumb.bottom) return ScrollPart::PageDown;
  return ScrollPart::Thumb;
}

int VScrollBar::PositionForThumbTop(int thumb_top) const {
  const int free = (track.bottom - track.top) - (thumb.bottom - thumb.top);
  const int range = total - page;
  if (free <= 0 || range <= 0) return 0;
  const int offset = std::clamp(thumb_top - track.top, 0, free);
  return (offset * range + free / 2) / free;
}

void VScrollBar::Paint(HDC dc, ScrollPart pressed) const {
  const bool active = !IsRectEmpty(&thumb);
  const int arrow_color = active ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  Arrow(dc, up, true, pressed == ScrollPart::LineUp, arrow_color);
  Arrow(dc, down, false, pressed == ScrollPart::LineDown, arrow_color);
  // The track is lighter than a button face: halfway between the face and white.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  HBRUSH track_brush = CreateSolidBrush(RGB((GetRValue(face) + GetRValue(light)) / 2,
                                            (GetGValue(face) + GetGValue(light)) / 2,
                                            (GetBValue(face) + GetBValue(light)) / 2));
  FillRect(dc, &track, track_brush);
  DeleteObject(track_brush);
  if (active) {
    if (pressed == ScrollPart::PageUp) FillSys(dc, {track.left, track.top, track.right, thumb.top}, COLOR_3DDKSHADOW);
    if (pressed == ScrollPart::PageDown) FillSys(dc, {track.left, thumb.bottom, track.right, track.bottom}, COLOR_3DDKSHADOW);
    RECT face_rect = thumb;
    ButtonFace(dc, &face_rect, ButtonLook::Raised, false);
  }
}

}  // namespace platform::controls
