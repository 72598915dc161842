/*
 * Questions and drives an X server over a connection of its own, so its answers come from the
 * server and not from the client under test. Property reads copy the data and free Xlib's buffer;
 * methods that change something or send a message end in XSync, so the server has processed it on
 * return. Searches and geometry reads swap in a quiet error handler, because windows can vanish
 * between two requests. Everything except Ok and the destructor needs the display to have opened.
 * WatchRoot has to come before TakeRootEvents, or no events arrive to be taken.
 */
#include "tests/platform_x11/x_probe.h"

#include <unistd.h>

#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vellumark::x11test {
namespace {

// Errors on this connection (a window gone between two questions) are answered, not fatal.
int QuietErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XProbe::XProbe() {
  display_ = XOpenDisplay(nullptr);
}

XProbe::~XProbe() {
  if (display_) XCloseDisplay(display_);
}

int XProbe::ScreenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int XProbe::ScreenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

unsigned long XProbe::Intern(const char* name) { return XInternAtom(display_, name, False); }

std::string XProbe::ReadUtf8Property(XWindowId window, const char* property) {
  ::Atom type;
  int format;
  unsigned long count, left;
  unsigned char* data = nullptr;
  std::string value;
  // The length counts 32-bit units, so 4096 reads at most 16384 bytes and longer text is cut off.
  // A missing property and one of another type both end as an empty string.
  if (XGetWindowProperty(display_, window, Intern(property), 0, 4096, False,
                         Intern("UTF8_STRING"), &type, &format, &count, &left, &data) == Success &&
      data && format == 8) {
    value.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return value;
}

XWindowId XProbe::FindIn(XWindowId root, const std::string& utf8_title) {
  ::Window root_return, parent;
  ::Window* children = nullptr;
  unsigned count = 0;
  // A window destroyed since its parent listed it fails here and counts as not found, so the
  // search goes on with its siblings.
  if (!XQueryTree(display_, root, &root_return, &parent, &children, &count)) return 0;
  XWindowId found = 0;
  // Depth first: a child's own title is tested before its subtree. The first match ends the loops
  // at every level, so among equal titles the one met first wins, starting from the bottom of the
  // stacking order.
  for (unsigned i = 0; i < count && !found; ++i) {
    if (ReadUtf8Property(children[i], "_NET_WM_NAME") == utf8_title) {
      found = children[i];
    } else {
      found = FindIn(children[i], utf8_title);
    }
  }
  if (children) XFree(children);
  return found;
}

XWindowId XProbe::FindByTitle(const std::string& utf8_title) {
  XErrorHandler old = XSetErrorHandler(QuietErrors);
  const XWindowId found = FindIn(DefaultRootWindow(display_), utf8_title);
  // The error handler belongs to the whole process, so it must be put back. Syncing first makes
  // errors still on their way reach QuietErrors; the default handler would end the process.
  XSync(display_, False);
  XSetErrorHandler(old);
  return found;
}

std::optional<XProbe::Geometry> XProbe::GeometryOf(XWindowId window) {
  XErrorHandler old = XSetErrorHandler(QuietErrors);
  XWindowAttributes attributes;
  std::optional<Geometry> result;
  if (XGetWindowAttributes(display_, window, &attributes)) {
    int x = 0, y = 0;
    ::Window child;
    // The attributes give a position relative to the parent, which may be a frame. Translating the
    // window's own origin gives root coordinates: a window at (4, 20) in a borderless frame at
    // (100, 100) starts at (104, 120).
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    result = Geometry{{x, y, x + attributes.width, y + attributes.height},
                      attributes.map_state == IsViewable};
  }
  XSync(display_, False);
  XSetErrorHandler(old);
  return result;
}

std::string XProbe::NetWmName(XWindowId window) { return ReadUtf8Property(window, "_NET_WM_NAME"); }

std::string XProbe::WmName(XWindowId window) {
  XTextProperty text{};
  std::string value;
  if (!XGetWMName(display_, window, &text)) return value;
  char** list = nullptr;
  int count = 0;
  // Failures are negative, while a positive result counts characters that could not be converted,
  // so this test also accepts partly converted text. Only the first string of the list is used.
  if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && count > 0) {
    value = list[0];
  }
  if (list) XFreeStringList(list);
  if (text.value) XFree(text.value);
  return value;
}

std::vector<std::string> XProbe::WindowTypes(XWindowId window) {
  ::Atom type;
  int format;
  unsigned long count, left;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  if (XGetWindowProperty(display_, window, Intern("_NET_WM_WINDOW_TYPE"), 0, 16, False, XA_ATOM,
                         &type, &format, &count, &left, &data) == Success &&
      data && format == 32) {
    // Xlib hands out format 32 data as an array of long, whatever the size of long, so the items
    // are read as Atom and not as a 32-bit type. At most 16 were asked for.
    const auto* atoms = reinterpret_cast<const ::Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(display_, atoms[i]);
      names.emplace_back(name);
      XFree(name);
    }
  }
  if (data) XFree(data);
  return names;
}

XWindowId XProbe::TransientFor(XWindowId window) {
  ::Window owner = 0;
  return XGetTransientForHint(display_, window, &owner) ? owner : 0;
}

std::optional<RECT> XProbe::FrameExtents(XWindowId window) {
  ::Atom type;
  int format;
  unsigned long count, left;
  unsigned char* data = nullptr;
  std::optional<RECT> extents;
  if (XGetWindowProperty(display_, window, Intern("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &left, &data) == Success &&
      data && format == 32 && count == 4) {
    const long* v = reinterpret_cast<const long*>(data);
    // The property's order is left, right, top, bottom, so the middle two change places: 1, 2, 20,
    // 3 becomes left 1, top 20, right 2, bottom 3. These are border widths, not corners of a
    // rectangle.
    extents = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[2]), static_cast<LONG>(v[1]),
                   static_cast<LONG>(v[3])};
  }
  if (data) XFree(data);
  return extents;
}

XProbe::SizeHints XProbe::NormalHints(XWindowId window) {
  XSizeHints hints{};
  long supplied = 0;
  SizeHints result;
  if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return result;
  // Sizes are passed on only when both limits are given. With just one of them the result stays
  // all zero and not fixed.
  if ((hints.flags & PMinSize) && (hints.flags & PMaxSize)) {
    result.min_width = hints.min_width;
    result.min_height = hints.min_height;
    result.max_width = hints.max_width;
    result.max_height = hints.max_height;
    result.fixed = hints.min_width == hints.max_width && hints.min_height == hints.max_height;
  }
  return result;
}

std::vector<COLORREF> XProbe::ScreenPixels(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  std::vector<COLORREF> pixels;
  // Reading the root includes the windows shown on it, so where another window covers the tested
  // one, its pixels are returned. X requires the rectangle to lie wholly inside the root.
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.left, area.top,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);  // 0xRRGGBB on a true-colour screen
      // Red is the high byte of the X pixel but the low byte of a COLORREF: 0x112233 becomes
      // 0x00332211.
      pixels.push_back(RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8),
                           static_cast<BYTE>(p)));
    }
  }
  XDestroyImage(image);
  return pixels;
}

platform::testing::Pixels XProbe::Screenshot(const RECT& area) {
  const std::vector<COLORREF> screen = ScreenPixels(area);
  platform::testing::Pixels pixels;
  if (screen.empty()) return pixels;
  pixels.width = area.right - area.left;
  pixels.height = area.bottom - area.top;
  pixels.bgrx.reserve(screen.size());
  for (const COLORREF c : screen) {
    // Turns the order round again, with blue in the lowest byte: COLORREF 0x00332211 becomes
    // 0x00112233. The top byte stays 0.
    pixels.bgrx.push_back(static_cast<std::uint32_t>(GetBValue(c)) |
                          static_cast<std::uint32_t>(GetGValue(c)) << 8 |
                          static_cast<std::uint32_t>(GetRValue(c)) << 16);
  }
  return pixels;
}

void XProbe::SendDeleteWindow(XWindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers to the client that created the window, whatever
  // that client selected, so no window manager takes part.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

// The event names `window` as its subject but is sent to the root. The two substructure masks make
// it reach the window manager, which selects for them there; with no manager running, nobody acts
// on the request.
void XProbe::SendToRoot(XWindowId window, const char* message, const long (&data)[5]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern(message);
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display_, False);
}

void XProbe::AskWindowManagerToClose(XWindowId window) {
  // Source 2: a pager or taskbar, which window managers obey without focus checks.
  SendToRoot(window, "_NET_CLOSE_WINDOW", {CurrentTime, 2, 0, 0, 0});
}

void XProbe::AskWindowManagerToMove(XWindowId window, int x, int y) {
  // Static gravity: x and y are where the client area goes; bits 8 and 9 say x and y are given,
  // bit 12 says a pager asks.
  const long flags = StaticGravity | (1 << 8) | (1 << 9) | (2 << 12);
  // Width and height are 0 and their flag bits are unset, so the request leaves the size alone.
  SendToRoot(window, "_NET_MOVERESIZE_WINDOW", {flags, x, y, 0, 0});
}

void XProbe::AskWindowManagerToActivate(XWindowId window) {
  // The 2 again names a pager as the source.
  SendToRoot(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0, 0});
}

XWindowId XProbe::FocusedWindow() {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // PointerRoot is a constant and not a window id, so it must not be returned as one; None is 0
  // already.
  return focus == PointerRoot ? 0 : focus;
}

bool XProbe::WindowManagerRunning() {
  XErrorHandler old = XSetErrorHandler(QuietErrors);
  auto read_check = [&](::Window on) -> ::Window {
    ::Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    ::Window check = 0;
    if (XGetWindowProperty(display_, on, Intern("_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
        data && count == 1) {
      check = *reinterpret_cast<::Window*>(data);
    }
    if (data) XFree(data);
    return check;
  };
  const ::Window check = read_check(DefaultRootWindow(display_));
  // The root names a check window, and that window must name itself. An id left on the root by a
  // manager that has exited fails the second read, because its window is gone.
  const bool running = check != 0 && read_check(check) == check;
  XSync(display_, False);
  XSetErrorHandler(old);
  return running;
}

bool XProbe::WaitForWindowManager(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  auto waiting = [&] { return std::chrono::steady_clock::now() < deadline; };
  while (!WindowManagerRunning()) {
    if (!waiting()) return false;
    usleep(10000);
  }
  // The window is never mapped: a manager answers the request by setting _NET_FRAME_EXTENTS on it,
  // which proves that it now handles messages.
  const ::Window asker = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10,
                                             0, 0, 0);
  // A request that arrives while the manager is still starting is dropped: ask again.
  bool answered = false;
  for (int turn = 0; !(answered = FrameExtents(asker).has_value()) && waiting(); ++turn) {
    // The answer is looked for about every 10 ms, the request repeated only every tenth turn,
    // about every 100 ms. Both stages share one deadline.
    if (turn % 10 == 0) SendToRoot(asker, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
    usleep(10000);
  }
  XDestroyWindow(display_, asker);
  XSync(display_, False);
  return answered;
}

int XProbe::BindSpareKey(const char* keysym_name) {
  const KeySym keysym = XStringToKeysym(keysym_name);
  if (keysym == NoSymbol) return 0;
  int min = 0, max = 0, per_key = 0;
  XDisplayKeycodes(display_, &min, &max);
  KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(min), max - min + 1, &per_key);
  int spare = 0;
  // Searches from the highest keycode down and takes a key only if all its per_key entries are
  // empty. The map starts at min: with min 8 and per_key 7, code 10 begins at entry 14.
  for (int code = max; code >= min && !spare; --code) {
    bool empty = true;
    for (int i = 0; i < per_key; ++i) empty = empty && map[(code - min) * per_key + i] == NoSymbol;
    if (empty) spare = code;
  }
  XFree(map);
  if (!spare) return 0;
  // The symbol fills both levels, so the key gives it with and without Shift.
  KeySym both[2] = {keysym, keysym};
  XChangeKeyboardMapping(display_, spare, 2, both, 1);
  XSync(display_, False);
  return spare;
}

// The keyboard map belongs to the server and not to this connection, so a binding can outlast the
// probe unless it is removed here.
void XProbe::UnbindKey(int keycode) {
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(display_, keycode, 2, none, 1);
  XSync(display_, False);
}

XWindowId XProbe::Cover(const RECT& area, COLORREF color) {
  XSetWindowAttributes attributes{};
  // Keeps a window manager from framing or moving the cover, so it lands exactly on `area`. The
  // server paints the background pixel itself, so no expose event has to be handled.
  attributes.override_redirect = True;
  attributes.background_pixel = (static_cast<unsigned long>(GetRValue(color)) << 16) |
                                (static_cast<unsigned long>(GetGValue(color)) << 8) |
                                GetBValue(color);
  const ::Window cover = XCreateWindow(
      display_, DefaultRootWindow(display_), area.left, area.top,
      static_cast<unsigned>(area.right - area.left), static_cast<unsigned>(area.bottom - area.top),
      0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
      &attributes);
  XMapRaised(display_, cover);
  XSync(display_, False);
  return cover;
}

void XProbe::Uncover(XWindowId cover) {
  XDestroyWindow(display_, cover);
  XSync(display_, False);
}

void XProbe::DestroyWindow(XWindowId window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XProbe::WatchRoot() {
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

XWindowId XProbe::OnRootHolding(XWindowId window) {
  const ::Window root = DefaultRootWindow(display_);
  // Climbs until the parent is the root. For a client inside a frame, the first turn moves to the
  // frame and the second returns it. The root itself has parent 0, which ends the loop with 0.
  for (::Window at = window; at != 0;) {
    ::Window root_return = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, at, &root_return, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return at;
    at = parent;
  }
  return 0;
}

bool XProbe::StackedAbove(XWindowId upper, XWindowId lower) {
  const XWindowId upper_top = OnRootHolding(upper);
  const XWindowId lower_top = OnRootHolding(lower);
  ::Window root_return = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (upper_top == 0 || lower_top == 0 ||
      !XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children, &count)) {
    return false;
  }
  // The root's children come bottom first.
  int upper_at = -1, lower_at = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == upper_top) upper_at = static_cast<int>(i);
    if (children[i] == lower_top) lower_at = static_cast<int>(i);
  }
  if (children) XFree(children);
  // An index still at -1 means that window left the root between the queries. Two windows in the
  // same frame have equal positions, so neither is above the other.
  return upper_at >= 0 && lower_at >= 0 && upper_at > lower_at;
}

std::vector<XProbe::RootEvent> XProbe::TakeRootEvents() {
  // Brings in the events of everything the server has done so far; after that the loop takes what
  // is queued and does not wait for more.
  XSync(display_, False);
  std::vector<RootEvent> events;
  const auto rect = [](int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; };
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case CreateNotify: {
        const XCreateWindowEvent& e = event.xcreatewindow;
        events.push_back({RootEvent::kCreate, e.window, rect(e.x, e.y, e.width, e.height)});
        break;
      }
      case ConfigureNotify: {
        const XConfigureEvent& e = event.xconfigure;
        events.push_back({RootEvent::kConfigure, e.window, rect(e.x, e.y, e.width, e.height)});
        break;
      }
      case MapNotify: events.push_back({RootEvent::kMap, event.xmap.window, {}}); break;
      case UnmapNotify: events.push_back({RootEvent::kUnmap, event.xunmap.window, {}}); break;
      case DestroyNotify: events.push_back({RootEvent::kDestroy, event.xdestroywindow.window, {}}); break;
      // Other substructure events, such as ReparentNotify, are taken off the queue and dropped, so
      // a window moved into a frame leaves no entry for that step.
      default: break;
    }
  }
  return events;
}

}  // namespace vellumark::x11test
