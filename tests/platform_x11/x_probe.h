// A second connection to the test display, to look at the layer's windows as the X server and
// a window manager see them (geometry, properties, pixels on the screen) and to send them what a
// desktop sends. Xlib stays inside x_probe.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/types.h"

struct _XDisplay;  // Xlib's Display

namespace vellumark::x11test {

using XWindowId = unsigned long;

class XProbe {
 public:
  XProbe();  // opens $DISPLAY; Ok() says whether that worked
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  bool Ok() const { return display_ != nullptr; }
  int ScreenWidth() const;
  int ScreenHeight() const;

  // The window whose _NET_WM_NAME is `utf8_title`, searched through the whole tree (under a
  // window manager it sits inside a frame); 0 when there is none.
  XWindowId FindByTitle(const std::string& utf8_title);

  // The window's rectangle in root coordinates and whether it is viewable; nothing when the
  // window does not exist.
  struct Geometry {
    RECT rect;
    bool viewable;
  };
  std::optional<Geometry> GeometryOf(XWindowId window);

  std::string NetWmName(XWindowId window);
  std::string WmName(XWindowId window);  // WM_NAME decoded to UTF-8
  std::vector<std::string> WindowTypes(XWindowId window);
  XWindowId TransientFor(XWindowId window);
  // _NET_FRAME_EXTENTS as left, top, right, bottom.
  std::optional<RECT> FrameExtents(XWindowId window);
  struct SizeHints {
    bool fixed = false;  // minimum and maximum sizes given and equal
    int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  };
  SizeHints NormalHints(XWindowId window);

  // Screen pixels of `area` as COLORREF values (0x00BBGGRR), rows from the top.
  std::vector<COLORREF> ScreenPixels(const RECT& area);
  // The same pixels as the testing API holds a window's (BGRX), to compare with references or
  // save as PNG; empty when the area cannot be read.
  platform::testing::Pixels Screenshot(const RECT& area);

  // What a desktop sends: the close request of WM_DELETE_WINDOW straight to the window, or
  // the window manager's close and move requests (EWMH) that it turns into its own actions.
  void SendDeleteWindow(XWindowId window);
  void AskWindowManagerToClose(XWindowId window);
  void AskWindowManagerToMove(XWindowId window, int x, int y);
  void AskWindowManagerToActivate(XWindowId window);
  // The window that has the keyboard focus (0 for none or the pointer root).
  XWindowId FocusedWindow();
  bool WindowManagerRunning();
  // Waits until a window manager runs and answers requests (it names its check window early in
  // its start, before it handles any); false after `timeout_ms`.
  bool WaitForWindowManager(int timeout_ms);

  // Puts `keysym_name` (such as "eacute") on a keycode that has no symbols, so that xdotool
  // finds it on the keyboard instead of remapping a key for a moment while it types (which
  // races with the client reading the keyboard map); the keycode, or 0 when none is free.
  int BindSpareKey(const char* keysym_name);
  void UnbindKey(int keycode);

  // An unmanaged window of `color` over `area`, mapped at once; Uncover destroys it.
  XWindowId Cover(const RECT& area, COLORREF color);
  void Uncover(XWindowId cover);
  // Destroys any window, as any client of the server may.
  void DestroyWindow(XWindowId window);

  // What the X server tells of the windows directly on the root (top-level windows on a bare
  // server, frames under a window manager): made, configured, mapped, unmapped, destroyed.
  // WatchRoot starts listening; TakeRootEvents returns what came since, in order.
  struct RootEvent {
    enum Kind { kCreate, kConfigure, kMap, kUnmap, kDestroy } kind;
    XWindowId window;
    RECT rect;  // kCreate and kConfigure: the window's rectangle on the root
  };
  void WatchRoot();
  std::vector<RootEvent> TakeRootEvents();
  // The window on the root that holds `window` (itself on a bare server, its frame under a
  // window manager); 0 when the window is gone.
  XWindowId OnRootHolding(XWindowId window);
  // Whether what holds `upper` on the root is stacked above what holds `lower`.
  bool StackedAbove(XWindowId upper, XWindowId lower);

 private:
  unsigned long Intern(const char* name);
  std::string ReadUtf8Property(XWindowId window, const char* property);
  XWindowId FindIn(XWindowId root, const std::string& utf8_title);
  void SendToRoot(XWindowId window, const char* message, const long (&data)[5]);

  ::_XDisplay* display_ = nullptr;
};

}  // namespace vellumark::x11test
