// X events, dispatched through a table of handlers: pointer input, exposure, geometry changes
// made by the window manager, mapping, and the close protocol (display thread only).
#include <algorithm>
#include <array>
#include <mutex>

#include "platform/backend/x11_display.h"
#include "platform/backend/x11_selections.h"
#include "platform/window/input.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"

namespace platform::x11 {
namespace {

RECT Union(const RECT& a, const RECT& b) {
  if (a.left >= a.right || a.top >= a.bottom) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PassModifiers(unsigned state) {
  input::SetModifiers((state & ShiftMask) != 0, (state & ControlMask) != 0,
                      (state & Mod1Mask) != 0);
}

}  // namespace

void X11Display::Dispatch(XEvent& event) {
  using Handler = void (X11Display::*)(XEvent&);
  static const std::array<Handler, LASTEvent> handlers = [] {
    std::array<Handler, LASTEvent> table{};
    table[ButtonPress] = &X11Display::OnButtonPress;
    table[ButtonRelease] = &X11Display::OnButtonRelease;
    table[MotionNotify] = &X11Display::OnMotion;
    table[KeyPress] = &X11Display::OnKeyPress;
    table[KeyRelease] = &X11Display::OnKeyRelease;
    table[Expose] = &X11Display::OnExpose;
    table[ConfigureNotify] = &X11Display::OnConfigure;
    table[MapNotify] = &X11Display::OnMap;
    table[UnmapNotify] = &X11Display::OnUnmap;
    table[ReparentNotify] = &X11Display::OnReparent;
    table[PropertyNotify] = &X11Display::OnProperty;
    table[ClientMessage] = &X11Display::OnClientMessage;
    table[FocusIn] = &X11Display::OnFocusIn;
    table[FocusOut] = &X11Display::OnFocusOut;
    table[MappingNotify] = &X11Display::OnMapping;
    table[DestroyNotify] = &X11Display::OnDestroy;
    table[SelectionRequest] = &X11Display::OnSelection;
    table[SelectionClear] = &X11Display::OnSelection;
    table[SelectionNotify] = &X11Display::OnSelection;
    return table;
  }();
  if (event.type == shm_completion_) {
    OnShmCompletion(event);
  } else if (event.type >= 0 && event.type < LASTEvent && handlers[event.type]) {
    (this->*handlers[event.type])(event);
  }
}

void X11Display::OnButtonPress(XEvent& event) {
  NativeWindow* w = FindX(event.xbutton.window);
  if (!w) return;
  const XButtonEvent& b = event.xbutton;
  const POINT at{b.x_root, b.y_root};
  PassModifiers(b.state);
  switch (b.button) {
    case Button1: input::MouseButton(at, input::Button::Left, true, w->hwnd); break;
    case Button2: input::MouseButton(at, input::Button::Middle, true, w->hwnd); break;
    case Button3: input::MouseButton(at, input::Button::Right, true, w->hwnd); break;
    // The wheel comes as presses of buttons 4 (away from the user) and 5.
    case Button4: input::MouseWheel(at, WHEEL_DELTA, w->hwnd); break;
    case Button5: input::MouseWheel(at, -WHEEL_DELTA, w->hwnd); break;
    default: break;
  }
}

void X11Display::OnButtonRelease(XEvent& event) {
  NativeWindow* w = FindX(event.xbutton.window);
  if (!w) return;
  const XButtonEvent& b = event.xbutton;
  const POINT at{b.x_root, b.y_root};
  PassModifiers(b.state);
  switch (b.button) {
    case Button1: input::MouseButton(at, input::Button::Left, false, w->hwnd); break;
    case Button2: input::MouseButton(at, input::Button::Middle, false, w->hwnd); break;
    case Button3: input::MouseButton(at, input::Button::Right, false, w->hwnd); break;
    default: break;
  }
}

void X11Display::OnMotion(XEvent& event) {
  // Only the latest of a run of motions matters; a run ends at any other event, so a press is
  // never seen before the motion that led to it.
  while (XEventsQueued(display_, QueuedAlready) > 0) {
    XEvent next;
    XPeekEvent(display_, &next);
    if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
    XNextEvent(display_, &event);
  }
  NativeWindow* w = FindX(event.xmotion.window);
  if (!w) return;
  PassModifiers(event.xmotion.state);
  input::MouseMove({event.xmotion.x_root, event.xmotion.y_root}, w->hwnd);
}

void X11Display::OnExpose(XEvent& event) {
  NativeWindow* w = FindX(event.xexpose.window);
  if (!w) return;
  const XExposeEvent& e = event.xexpose;
  w->exposed = Union(w->exposed, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
  // More Expose events for this window follow; act once on all of them.
  if (e.count > 0) return;
  const RECT area = w->exposed;
  w->exposed = {};
  // The surface still holds the pixels: show them again at once, and let the window repaint
  // what it wants on top.
  if (w->surface) {
    std::lock_guard lock(w->surface->Mutex());
    w->surface->MarkDirty(area);
  }
  w->present_wanted = true;
  window::ExposeNative(w->hwnd, area);
}

RECT X11Display::ClientOnRoot(NativeWindow& w, const XConfigureEvent& e) {
  int x = e.x, y = e.y;
  // A window manager's synthetic report is in root coordinates (ICCCM); a real one is relative
  // to the parent, which is the window manager's frame once the window is reparented.
  if (!e.send_event && w.parent != root_) {
    ::Window child;
    XTranslateCoordinates(display_, w.xid, root_, 0, 0, &x, &y, &child);
  }
  return {x, y, x + e.width, y + e.height};
}

void X11Display::OnConfigure(XEvent& event) {
  const XConfigureEvent& e = event.xconfigure;
  if (e.window == root_) {
    screen_width_ = e.width;
    screen_height_ = e.height;
    return;
  }
  NativeWindow* w = FindX(e.window);
  if (!w || e.serial < w->configure_serial) return;
  const RECT client = ClientOnRoot(*w, e);
  if (client == w->client) return;
  // The window manager (or the user through it) moved or resized the window.
  w->client = client;
  window::ApplyNativeGeometry(w->hwnd, client);
}

void X11Display::OnMap(XEvent& event) {
  NativeWindow* w = FindX(event.xmap.window);
  if (!w) return;
  w->mapped = true;
  KeepKeyboard(w);
}

void X11Display::OnUnmap(XEvent& event) {
  NativeWindow* w = FindX(event.xunmap.window);
  if (!w) return;
  w->mapped = false;
  KeepKeyboard(nullptr);
}

void X11Display::OnReparent(XEvent& event) {
  if (NativeWindow* w = FindX(event.xreparent.window)) w->parent = event.xreparent.parent;
}

void X11Display::OnProperty(XEvent& event) {
  const XPropertyEvent& e = event.xproperty;
  if (selections_->OnProperty(e)) return;
  if (e.window == root_) {
    if (e.atom == atoms_.net_supporting_wm_check) DetectWindowManager();
    return;
  }
  if (e.atom != atoms_.net_frame_extents) return;
  if (NativeWindow* w = FindX(e.window)) {
    NoteFrameExtents(*w);
    return;
  }
  for (std::size_t i = 0; i < probes_.size(); ++i) {
    RECT extents;
    if (probes_[i].xid == e.window && ReadFrameExtents(e.window, &extents)) {
      FinishProbe(i, extents, true);
      return;
    }
  }
}

void X11Display::OnClientMessage(XEvent& event) {
  const XClientMessageEvent& e = event.xclient;
  if (OnDndMessage(e)) return;
  NativeWindow* w = FindX(e.window);
  if (!w || e.message_type != atoms_.wm_protocols || e.format != 32 ||
      static_cast<Atom>(e.data.l[0]) != atoms_.wm_delete_window) {
    return;
  }
  // The close button of a window behind a modal dialog does nothing, as on the desktop the
  // layer stands in for.
  window::TopLevelInfo info;
  if (!window::QueryTopLevel(w->hwnd, &info) || !info.enabled) return;
  PostMessageA(w->hwnd, WM_CLOSE, 0, 0);
}

void X11Display::OnMapping(XEvent& event) {
  // Tools such as xdotool bind spare keycodes to the characters they type; Xlib's copy of the
  // keyboard map must follow or those keys read as something else.
  XRefreshKeyboardMapping(&event.xmapping);
}

}  // namespace platform::x11
