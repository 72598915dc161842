#include "filedialog/dialog_geometry.h"

#include <cmath>

#include "filedialog/truncation.h"

namespace vellumark {
namespace {

// A fraction of a screen extent, truncated.
LONG ShareOf(float fraction, int extent) {
  return TruncateToLong(static_cast<double>(fraction) * extent);
}

}  // namespace

LONG FrameWidth(float width_fraction, int cx) { return ShareOf(width_fraction, cx); }

LONG FrameHeight(float height_fraction, int cy) { return ShareOf(height_fraction, cy); }

LONG ListBoxWidth(LONG frame_width, LONG list_left) {
  return TruncateToLong(0.65 * frame_width - list_left);
}

LONG ListBoxHeight(LONG frame_height, int cy) { return TruncateToLong(frame_height - 0.28 * cy); }

LONG TopBelowListBox(LONG frame_height, int cy, LONG gap) {
  return TruncateToLong(frame_height - 0.2 * cy + gap);
}

RECT CheckBoxRect(const RECT& frame, int cx, int cy, int dpi) {
  RECT r;
  r.left = TruncateToLong(frame.right - cx / 6.0);
  r.top = frame.top + TruncateToLong(cy / 12.0);
  r.right = frame.right;
  r.bottom = r.top + static_cast<LONG>(std::lround(20.0 * dpi / 96.0));
  return r;
}

LONG PreviewSide(float width_fraction, int cx) {
  return TruncateToLong(static_cast<double>(width_fraction) * cx * 0.3);
}

RECT PreviewRect(const RECT& frame, float width_fraction, int cx, int cy) {
  const LONG side = PreviewSide(width_fraction, cx);
  RECT r;
  r.left = TruncateToLong(frame.right - 1.02 * side);
  r.top = frame.top + TruncateToLong(cy / 5.0);
  r.right = r.left + side;
  r.bottom = r.top + side;
  return r;
}

POINT FramePosition(float left_fraction, float top_fraction, int cx, int cy) {
  return POINT{ShareOf(left_fraction, cx), ShareOf(top_fraction, cy)};
}

}  // namespace vellumark
