/*
 * Works out where a scroll bar's arrows, track and thumb lie, then uses those rectangles to
 * hit-test, to turn a thumb offset back into a position and to paint. LayOut comes first, since
 * the other methods read what it stores. An empty thumb rectangle tells hit-testing and painting
 * that the bar is inactive. Both orientations share the same arithmetic, done in coordinates along
 * the bar.
 */
#include "platform/controls/scroll_bar.h"

#include <algorithm>

#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

// The shortest thumb, in 96-dpi pixels.
constexpr int kMinThumb = 8;

// Which way an arrow button points.
enum class Direction { Up, Down, Left, Right };

void Arrow(HDC dc, const RECT& r, Direction direction, bool pressed, int color) {
  RECT face = r;
  ButtonFace(dc, &face, pressed ? ButtonLook::Pushed : ButtonLook::Raised, false);
  // A pressed arrow moves right and down by one edge line, along with its sunken face.
  const int shift = pressed ? EdgeLine() : 0;
  const int cx = (r.left + r.right) / 2 + shift;
  const int cy = (r.top + r.bottom) / 2 + shift;
  // The triangle's rows straddle the centre: half before it, the rest from it on.
  const int before = TriangleDepth() / 2;
  // With a depth of 4, before is 2 and after is 1: with the centre row that makes 4, so opposite
  // arrows cover the same rows.
  const int after = TriangleDepth() - 1 - before;
  switch (direction) {
    case Direction::Up: Triangle(dc, {cx, cy - before}, Pointing::Up, color); break;
    case Direction::Down: Triangle(dc, {cx, cy + after}, Pointing::Down, color); break;
    case Direction::Left: Triangle(dc, {cx - before, cy}, Pointing::Left, color); break;
    case Direction::Right: Triangle(dc, {cx + after, cy}, Pointing::Right, color); break;
  }
}

// Coordinates along the bar: y for a vertical bar, x for a horizontal one.
struct Along {
  bool horizontal;
  LONG Start(const RECT& r) const { return horizontal ? r.left : r.top; }
  LONG End(const RECT& r) const { return horizontal ? r.right : r.bottom; }
  LONG Of(POINT p) const { return horizontal ? p.x : p.y; }
  // A piece of `bar` from `start` to `end` along the bar, full width across it.
  RECT Piece(const RECT& bar, LONG start, LONG end) const {
    return horizontal ? RECT{start, bar.top, end, bar.bottom} : RECT{bar.left, start, bar.right, end};
  }
};

}  // namespace

int ScrollBarWidth() {
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  return width > 0 ? width : Scaled(16);
}

VScrollBar VScrollBar::LayOut(const RECT& bar, int total, int page, int position,
                              ScrollOrientation orientation) {
  VScrollBar s;
  s.bar = bar;
  s.total = total;
  s.page = page;
  s.position = position;
  s.orientation = orientation;
  const Along along{orientation == ScrollOrientation::Horizontal};
  const int across = along.horizontal ? bar.bottom - bar.top : bar.right - bar.left;
  const int length = along.End(bar) - along.Start(bar);
  // Arrows are square until the bar is too short for two: 16 across and 20 long gives 10 each and
  // an empty track.
  const int arrow = std::min(across, length / 2);
  // In a horizontal bar, up is the left arrow and down the right one.
  s.up = along.Piece(bar, along.Start(bar), along.Start(bar) + arrow);
  s.down = along.Piece(bar, along.End(bar) - arrow, along.End(bar));
  s.track = along.Piece(bar, along.End(s.up), along.Start(s.down));
  const int track = along.End(s.track) - along.Start(s.track);
  const int min_thumb = Scaled(kMinThumb);
  // Otherwise the thumb is not set. Total above page also keeps the range below from being zero as
  // a divisor.
  if (total > page && page > 0 && track >= min_thumb) {
    // For a track of 100, page 10, total 50 and position 20, the thumb is 20 long and starts 80 *
    // 20 / 40 = 40 into the track. The products are 64-bit so that large totals do not overflow.
    const int thumb = std::max(min_thumb, static_cast<int>(static_cast<long long>(track) * page / total));
    const int range = total - page;
    const int start = along.Start(s.track) +
                      static_cast<int>(static_cast<long long>(track - thumb) * std::min(position, range) / range);
    s.thumb = along.Piece(bar, start, start + thumb);
  }
  return s;
}

ScrollPart VScrollBar::HitTest(POINT p) const {
  if (!PtInRect(&bar, p)) return ScrollPart::None;
  if (PtInRect(&up, p)) return ScrollPart::LineUp;
  if (PtInRect(&down, p)) return ScrollPart::LineDown;
  // Tested after the arrows, so they still answer when there is no thumb, while the bare track
  // does not.
  if (IsRectEmpty(&thumb)) return ScrollPart::None;
  const Along along{orientation == ScrollOrientation::Horizontal};
  if (along.Of(p) < along.Start(thumb)) return ScrollPart::PageUp;
  if (along.Of(p) >= along.End(thumb)) return ScrollPart::PageDown;
  return ScrollPart::Thumb;
}

// The inverse of LayOut's thumb placement; thumb_start is in the same coordinates as the bar, not
// relative to the track.
int VScrollBar::PositionForThumbTop(int thumb_start) const {
  const Along along{orientation == ScrollOrientation::Horizontal};
  const int free = (along.End(track) - along.Start(track)) - (along.End(thumb) - along.Start(thumb));
  const int range = total - page;
  if (free <= 0 || range <= 0) return 0;
  const int offset = std::clamp(thumb_start - static_cast<int>(along.Start(track)), 0, free);
  // Adding half of free rounds to the nearest position: offset 41 with free 80 and range 40 gives
  // 1680 / 80 = 21. The clamped offset keeps the result from 0 to range.
  return static_cast<int>((static_cast<long long>(offset) * range + free / 2) / free);
}

void VScrollBar::Paint(HDC dc, ScrollPart pressed) const {
  const bool active = !IsRectEmpty(&thumb);
  const int arrow_color = active ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  const bool horizontal = orientation == ScrollOrientation::Horizontal;
  Arrow(dc, up, horizontal ? Direction::Left : Direction::Up, pressed == ScrollPart::LineUp, arrow_color);
  Arrow(dc, down, horizontal ? Direction::Right : Direction::Down, pressed == ScrollPart::LineDown,
        arrow_color);
  // The track is lighter than a button face: halfway between the face and white.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Averaged channel by channel, so no carry spills from one colour into the next. The brush
  // belongs to this call and must be deleted after the fill, or each paint would leak one.
  HBRUSH track_brush = CreateSolidBrush(RGB((GetRValue(face) + GetRValue(light)) / 2,
                                            (GetGValue(face) + GetGValue(light)) / 2,
                                            (GetBValue(face) + GetBValue(light)) / 2));
  FillRect(dc, &track, track_brush);
  DeleteObject(track_brush);
  if (active) {
    const Along along{horizontal};
    // While a page area is held down, the track between that arrow and the thumb is darkened, over
    // the fill just made.
    if (pressed == ScrollPart::PageUp) {
      FillSys(dc, along.Piece(track, along.Start(track), along.Start(thumb)), COLOR_3DDKSHADOW);
    }
    if (pressed == ScrollPart::PageDown) {
      FillSys(dc, along.Piece(track, along.End(thumb), along.End(track)), COLOR_3DDKSHADOW);
    }
    RECT face_rect = thumb;
    ButtonFace(dc, &face_rect, ButtonLook::Raised, false);
  }
}

}  // namespace platform::controls
