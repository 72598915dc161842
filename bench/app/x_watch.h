// A connection of the benchmark's own to the X server, to see what another process shows: a
// top-level window by its title, whether part of it has been painted, and a close request.
#pragma once

#include <string>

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
  void SendDeleteWindow(unsigned long window);

 private:
  unsigned long Find(unsigned long parent, const std::string& utf8_title, int depth);
  ::_XDisplay* display_ = nullptr;
};

}  // namespace vellumark::bench
