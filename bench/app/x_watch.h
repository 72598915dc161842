// A connection of the benchmark's own to the X server, to see what another process shows (a
// top-level window by its title, its pixels) and to act on it as a person would: clicks and keys
// through the XTEST extension, and the desktop's close request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace vellumark::bench {

class XWatch {
 public:
  XWatch();
  ~XWatch();
  XWatch(const XWatch&) = delete;
  XWatch& operator=(const XWatch&) = delete;

  bool Ok() const { return display_ != nullptr; }
  // The viewable window titled `utf8_title` (_NET_WM_NAME) among the root's children and, under
  // a window manager, their children; 0 when there is none.
  unsigned long FindViewableTopLevel(const std::string& utf8_title);
  // Whether the window's area (x, y, width, height in its own coordinates) holds a dark pixel.
  bool HasInk(unsigned long window, int x, int y, int width, int height);
  // The window's pixels, rows from the top, 0x00RRGGBB; empty when it is gone.
  struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
  };
  Pixels WindowPixels(unsigned long window);
  // One pixel of the window, 0x00RRGGBB; 0 when the window is gone.
  std::uint32_t PixelAt(unsigned long window, int x, int y);
  // The window's top-left corner on the screen.
  void Origin(unsigned long window, int* x, int* y);
  void SendDeleteWindow(unsigned long window);

  // Input as from the real mouse and keyboard: a press and release of `button` (1 left) at a
  // point of the screen, and of a key named as X names it ("Escape").
  void Click(int x, int y, int button);
  void Key(const char* keysym_name);

 private:
  unsigned long Find(unsigned long parent, const std::string& utf8_title, int depth);
  ::_XDisplay* display_ = nullptr;
};

}  // namespace vellumark::bench
