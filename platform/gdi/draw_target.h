// What one drawing call writes into or reads from: a bitmap selected into a memory context, or
// a window's part of its top-level surface. A call takes the target's lock (TargetLock), looks
// at the pixels through a Canvas, and reports what it changed so that a surface gets presented.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform::gdi {

// The pixels of a locked target. Canvas coordinates are those of the pixel memory, top row 0;
// a context's logical (0, 0) sits at `origin`, and nothing outside `clip` may be touched.
struct Canvas {
  std::uint32_t* top = nullptr;
  std::ptrdiff_t stride = 0;  // pixels from one row to the next one down
  int width = 0;
  int height = 0;
  POINT origin{0, 0};
  RECT clip{0, 0, 0, 0};  // canvas coordinates, always inside the pixel bounds

  std::uint32_t* Row(int y) const { return top + y * stride; }
  // A logical rectangle moved to canvas coordinates and cut to the clip (possibly empty).
  RECT Clipped(const RECT& logical) const;
  bool Contains(int canvas_x, int canvas_y) const {
    return canvas_x >= clip.left && canvas_x < clip.right && canvas_y >= clip.top &&
           canvas_y < clip.bottom;
  }
};

// A snapshot of where a context draws, taken from the context under its own lock; it keeps the
// bitmap or surface alive for the span of the call.
class DrawTarget {
 public:
  DrawTarget() = default;  // a target that has no pixels: every call on it draws nothing
  static DrawTarget OfBitmap(std::shared_ptr<Bitmap> bitmap);
  // `clip` in surface coordinates; the surface's bounds at the time of the call cut it further.
  static DrawTarget OfSurface(std::shared_ptr<Surface> surface, POINT origin, RECT clip);

  std::mutex* Mutex() const;
  // Pixels are reachable once the target's mutex is held.
  Canvas View() const;
  // Records that `canvas_rect` changed, for a surface's presentation. Lock held.
  void Changed(const RECT& canvas_rect) const;
  bool IsSurface() const { return surface_ != nullptr; }
  // The same pixel memory (a blit from a target onto itself must cope with overlap).
  bool SharesPixelsWith(const DrawTarget& other) const;

 private:
  std::shared_ptr<Bitmap> bitmap_;
  std::shared_ptr<Surface> surface_;
  POINT origin_{0, 0};
  RECT clip_{0, 0, 0, 0};
};

// Holds the locks of one or two targets for one drawing call, taking two in an order that two
// calls going opposite ways between the same targets cannot deadlock on.
class TargetLock {
 public:
  explicit TargetLock(const DrawTarget& target);
  TargetLock(const DrawTarget& a, const DrawTarget& b);

 private:
  std::unique_lock<std::mutex> first_;
  std::unique_lock<std::mutex> second_;
};

}  // namespace platform::gdi
