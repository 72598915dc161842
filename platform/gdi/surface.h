// The backing pixels of one top-level window: 32-bit pixels in the order blue, green, red, 0,
// the size of the window's client area, with a lock and the dirty rectangle still to present.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/types.h"

namespace platform {

// Drawing calls on any thread lock the surface for the span of one call; a display backend
// locks it while it copies the dirty part out.
class Surface {
 public:
  Surface(int width, int height);

  std::mutex& Mutex() { return mutex_; }

  // The accessors below expect the caller to hold Mutex().
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t* Pixels() { return pixels_.data(); }

  // New size; the pixels that fit are kept, new ones are white. The whole surface turns dirty.
  void Resize(int width, int height);
  // Adds a rectangle (clipped to the surface) to what the backend must present.
  void MarkDirty(const RECT& rect);
  // Returns the dirty rectangle and forgets it; empty (left == right) when nothing changed.
  RECT TakeDirty();

 private:
  std::mutex mutex_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  RECT dirty_{0, 0, 0, 0};
};

}  // namespace platform
