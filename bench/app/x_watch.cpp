#include "bench/app/x_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vellumark::bench {
namespace {

int QuietErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XWatch::XWatch() {
  display_ = XOpenDisplay(nullptr);
  // A window may vanish between two questions; that is an answer, not a failure.
  if (display_) XSetErrorHandler(QuietErrors);
}

XWatch::~XWatch() {
  if (display_) XCloseDisplay(display_);
}

unsigned long XWatch::Find(unsigned long parent, const std::string& utf8_title, int depth) {
  Window root, up;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  unsigned long found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, children[i], name, 0, 256, False, utf8, &type, &format,
                           &items, &left, &data) == Success &&
        data && std::string(reinterpret_cast<char*>(data), items) == utf8_title) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
    }
    if (data) XFree(data);
    if (!found && depth > 0) found = Find(children[i], utf8_title, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

unsigned long XWatch::FindViewableTopLevel(const std::string& utf8_title) {
  return Find(DefaultRootWindow(display_), utf8_title, 1);
}

bool XWatch::HasInk(unsigned long window, int x, int y, int width, int height) {
  XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  bool ink = false;
  for (int row = 0; row < height && !ink; ++row) {
    for (int column = 0; column < width && !ink; ++column) {
      const unsigned long p = XGetPixel(image, column, row);
      ink = ((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96;
    }
  }
  XDestroyImage(image);
  return ink;
}

void XWatch::SendDeleteWindow(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

}  // namespace vellumark::bench
