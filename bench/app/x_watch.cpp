#include "bench/app/x_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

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

XWatch::Pixels XWatch::WindowPixels(unsigned long window) {
  Pixels pixels;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return pixels;
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.width = attributes.width;
  pixels.height = attributes.height;
  pixels.rgb.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      pixels.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    }
  }
  XDestroyImage(image);
  return pixels;
}

std::uint32_t XWatch::PixelAt(unsigned long window, int x, int y) {
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

void XWatch::Origin(unsigned long window, int* x, int* y) {
  Window child;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, x, y, &child);
}

void XWatch::Click(int x, int y, int button) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  XFlush(display_);
}

void XWatch::Key(const char* keysym_name) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym_name));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XFlush(display_);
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
