// Reading a window's pixels back from its top-level surface, and writing them as PNG.
#include <Magick++.h>

#include <algorithm>
#include <mutex>

#include "platform/testing/testing.h"
#include "platform/window/window_tree.h"

namespace platform::testing {

COLORREF Pixels::ColorAt(int x, int y) const {
  const std::uint32_t p = At(x, y);
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

Pixels ReadWindowPixels(HWND hwnd) {
  std::shared_ptr<Surface> surface;
  RECT area;
  {
    using namespace platform::window;
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return {};
    Window* top = TopLevelOf(w);
    surface = top->surface;
    const RECT top_client = ClientOnScreen(*top);
    area = Offset(ClientOnScreen(*w), -top_client.left, -top_client.top);
  }
  Pixels pixels;
  std::lock_guard lock(surface->Mutex());
  const RECT inside{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                    std::min<LONG>(area.right, surface->Width()),
                    std::min<LONG>(area.bottom, surface->Height())};
  if (inside.left >= inside.right || inside.top >= inside.bottom) return pixels;
  pixels.width = inside.right - inside.left;
  pixels.height = inside.bottom - inside.top;
  pixels.bgrx.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = inside.top; y < inside.bottom; ++y) {
    const std::uint32_t* row = surface->Row(y) + inside.left;
    pixels.bgrx.insert(pixels.bgrx.end(), row, row + pixels.width);
  }
  return pixels;
}

bool SavePng(const Pixels& pixels, const std::string& path) {
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
  try {
    // "P" skips the fourth byte of each pixel.
    Magick::Image image(static_cast<std::size_t>(pixels.width),
                        static_cast<std::size_t>(pixels.height), "BGRP", Magick::CharPixel,
                        pixels.bgrx.data());
    image.depth(8);
    image.write("png24:" + path);
    return true;
  } catch (const Magick::Exception&) {
    return false;
  }
}

bool SaveWindowPng(HWND hwnd, const std::string& path) {
  return SavePng(ReadWindowPixels(hwnd), path);
}

}  // namespace platform::testing
