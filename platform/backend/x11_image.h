// Client-side pixels of one window on their way to the X server (private: includes Xlib).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace platform::x11 {

// An image the size of a window's client area, in the server's 32-bit true-colour layout (which
// the backend checks is the surfaces' blue, green, red, 0). It lives in shared memory when the
// server offers MIT-SHM, so a present copies nothing through the socket; otherwise XPutImage
// sends the pixels.
class Image {
 public:
  Image() = default;
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Makes an image of `width` × `height` on `display`, replacing the one before. With
  // `*use_shm` the image is shared; when sharing fails, `*use_shm` turns false and an ordinary
  // image is made, so later images do not try again.
  void Reset(Display* display, Visual* visual, int depth, int width, int height, bool* use_shm);
  void Release();

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t* Row(int y) {
    return reinterpret_cast<std::uint32_t*>(image_->data + static_cast<long>(y) * image_->bytes_per_line);
  }
  // Sends `rect` (image coordinates, already clipped) to `window` at the same place. A shared
  // image must not be written again until the server reports completion (InFlight()).
  void Put(::Window window, GC gc, const RECT& rect);
  bool InFlight() const { return in_flight_; }
  void Completed() { in_flight_ = false; }

 private:
  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shared_ = false;
  bool in_flight_ = false;
  std::vector<char> plain_;  // the pixels of an ordinary image
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::x11
