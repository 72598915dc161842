/*
 * Keeps a window's pixels across size changes and gathers changed areas into one bounding
 * rectangle. MarkDirty grows that rectangle, Resize sets it to the whole surface, and TakeDirty
 * hands it over and starts again from empty.
 */
#include "platform/gdi/surface.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::uint32_t kWhite = 0x00FFFFFF;

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
}  // namespace

Surface::Surface(int width, int height) { Resize(width, height); }

void Surface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size returns early, leaving both the pixels and the dirty rectangle as they were.
  if (width == width_ && height == height_) return;
  std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * height, kWhite);
  const int keep_w = std::min(width, width_);
  const int keep_h = std::min(height, height_);
  // Copied row by row because the old and new rows differ in length when the width changes.
  for (int y = 0; y < keep_h; ++y) {
    std::copy_n(pixels_.data() + static_cast<std::size_t>(y) * width_, keep_w,
                resized.data() + static_cast<std::size_t>(y) * width);
  }
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
  dirty_ = {0, 0, width_, height_};
}

void Surface::MarkDirty(const RECT& rect) {
  RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
         std::min<LONG>(rect.right, width_), std::min<LONG>(rect.bottom, height_)};
  if (IsEmpty(r)) return;
  // Merging with the empty {0, 0, 0, 0} would stretch the result to the top left corner, so the
  // first rectangle replaces it.
  if (IsEmpty(dirty_)) {
    dirty_ = r;
    return;
  }
  // {0, 0, 10, 10} and {50, 50, 60, 60} become {0, 0, 60, 60}, the untouched gap included.
  dirty_ = {std::min(dirty_.left, r.left), std::min(dirty_.top, r.top),
            std::max(dirty_.right, r.right), std::max(dirty_.bottom, r.bottom)};
}

RECT Surface::TakeDirty() {
  RECT r = dirty_;
  dirty_ = {0, 0, 0, 0};
  return r;
}

}  // namespace platform
