// The layer's top-level windows as X windows: made, titled, hinted for the window manager,
// shown, moved and destroyed as the layer's calls say (display thread only).
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/backend/x11_display.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"

namespace platform::x11 {
namespace {

constexpr long kEventMask = ExposureMask | StructureNotifyMask | PropertyChangeMask |
                            FocusChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask;

int Width(const RECT& r) { return std::max<int>(r.right - r.left, 1); }
int Height(const RECT& r) { return std::max<int>(r.bottom - r.top, 1); }

bool IsDialog(HWND top, const window::TopLevelInfo& info) {
  if (info.owner || (info.ex_style & WS_EX_DLGMODALFRAME)) return true;
  char name[16] = "";
  GetClassNameA(top, name, sizeof name);
  return std::strcmp(name, "#32770") == 0;
}

}  // namespace

void X11Display::CreateNative(HWND top) {
  window::TopLevelInfo info;
  if (Find(top) || !window::QueryTopLevel(top, &info)) return;
  auto w = std::make_unique<NativeWindow>();
  w->hwnd = top;
  w->surface = info.surface;
  w->decor = DecorOf(info.style);
  w->client = info.client_on_screen;
  w->parent = root_;

  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display_, screen_);
  // Pixels stay put when the window grows; the surface fills in the rest.
  attributes.bit_gravity = NorthWestGravity;
  attributes.override_redirect = w->decor == Decor::Unmanaged ? True : False;
  attributes.event_mask = kEventMask;
  w->xid = XCreateWindow(display_, root_, w->client.left, w->client.top, Width(w->client),
                         Height(w->client), 0, depth_, InputOutput, visual_,
                         CWBackPixel | CWBitGravity | CWOverrideRedirect | CWEventMask,
                         &attributes);

  Atom protocols[] = {atoms_.wm_delete_window};
  XSetWMProtocols(display_, w->xid, protocols, 1);
  std::string res_class = program_invocation_short_name;
  if (!res_class.empty()) res_class[0] = static_cast<char>(std::toupper(res_class[0]));
  XClassHint class_hint{program_invocation_short_name, res_class.data()};
  XSetClassHint(display_, w->xid, &class_hint);
  XWMHints wm_hints{};
  wm_hints.flags = InputHint | StateHint;
  wm_hints.input = True;
  wm_hints.initial_state = NormalState;
  XSetWMHints(display_, w->xid, &wm_hints);
  // The process id means something only together with the machine it runs on.
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  char* host_list[] = {host};
  XTextProperty machine{};
  if (XStringListToTextProperty(host_list, 1, &machine)) {
    XSetWMClientMachine(display_, w->xid, &machine);
    XFree(machine.value);
  }
  const long pid = getpid();
  XChangeProperty(display_, w->xid, atoms_.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  const bool dialog = IsDialog(top, info);
  const Atom type = dialog ? atoms_.net_wm_window_type_dialog : atoms_.net_wm_window_type_normal;
  XChangeProperty(display_, w->xid, atoms_.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  // The window manager keeps an owned window above its owner and frames it as a dialog.
  if (NativeWindow* owner = Find(info.owner)) XSetTransientForHint(display_, w->xid, owner->xid);
  SetTitle(w->xid, info.title);
  SetSizeHints(*w);
  CreateInputContext(*w);
  AnnounceDnd(w->xid);

  by_xid_[w->xid] = w.get();
  windows_[top] = std::move(w);
}

void X11Display::DestroyNative(HWND top) {
  auto it = windows_.find(top);
  if (it == windows_.end()) return;
  NativeWindow& w = *it->second;
  if (w.ic) XDestroyIC(w.ic);
  w.image.Release();
  XDestroyWindow(display_, w.xid);
  by_xid_.erase(w.xid);
  windows_.erase(it);
  HWND held = top;
  x_focus_->compare_exchange_strong(held, nullptr);
  KeepKeyboard(nullptr);
}

void X11Display::ShowNative(HWND top, bool visible) {
  NativeWindow* w = Find(top);
  if (!w) return;
  w->show_waiting = false;
  if (visible) {
    if (!w->painted) {
      w->show_waiting = true;
      w->show_deadline = Clock::now() + kFirstShowWait;
      return;
    }
    XMapRaised(display_, w->xid);
  } else if (w->decor == Decor::Unmanaged) {
    XUnmapWindow(display_, w->xid);
  } else {
    // Withdrawing also tells the window manager, which may have the window iconified.
    XWithdrawWindow(display_, w->xid, screen_);
  }
}

void X11Display::PaintingNative(HWND top) {
  NativeWindow* w = Find(top);
  if (!w) return;
  w->painted = true;
  if (w->show_waiting) MapNow(*w);
}

void X11Display::MapNow(NativeWindow& w) {
  w.show_waiting = false;
  w.painted = true;
  // The position and size asked for at creation may have changed since; the hints say where
  // the window is now.
  SetSizeHints(w);
  XMapRaised(display_, w.xid);
}

void X11Display::MapOverdueWindows(Clock::time_point now) {
  for (auto& [hwnd, w] : windows_) {
    if (w->show_waiting && w->show_deadline <= now) MapNow(*w);
  }
}

int X11Display::MillisecondsToShowDeadline(Clock::time_point now) const {
  int soonest = -1;
  for (const auto& [hwnd, w] : windows_) {
    if (!w->show_waiting) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(w->show_deadline - now);
    const int ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)) + 1;
    if (soonest < 0 || ms < soonest) soonest = ms;
  }
  return soonest;
}

void X11Display::MoveNative(HWND top, const RECT& client) {
  NativeWindow* w = Find(top);
  if (!w) return;
  RequestGeometry(*w, client);
}

void X11Display::RetitleNative(HWND top, const std::string& utf8_title) {
  if (NativeWindow* w = Find(top)) SetTitle(w->xid, utf8_title);
}

void X11Display::RequestGeometry(NativeWindow& w, const RECT& client) {
  const bool resized = Width(client) != Width(w.client) || Height(client) != Height(w.client);
  w.client = client;
  // A fixed-size window's hints must allow the new size before it is asked for.
  if (resized && w.decor == Decor::Fixed) SetSizeHints(w);
  // Reports of the window's geometry that the server made before this request are stale.
  w.configure_serial = NextRequest(display_);
  XMoveResizeWindow(display_, w.xid, client.left, client.top, Width(client), Height(client));
}

void X11Display::SetTitle(::Window xid, const std::string& utf8_title) {
  XChangeProperty(display_, xid, atoms_.net_wm_name, atoms_.utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8_title.data()),
                  static_cast<int>(utf8_title.size()));
  // WM_NAME for older window managers, in the encoding the ICCCM allows for it.
  char* list[] = {const_cast<char*>(utf8_title.c_str())};
  XTextProperty text{};
  if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &text) >= Success) {
    XSetWMName(display_, xid, &text);
    XFree(text.value);
  }
}

void X11Display::SetSizeHints(const NativeWindow& w) {
  XSizeHints* hints = XAllocSizeHints();
  // The layer decides where its windows go; static gravity keeps the client area (not the
  // frame) at the position asked for.
  hints->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
  hints->x = w.client.left;
  hints->y = w.client.top;
  hints->width = Width(w.client);
  hints->height = Height(w.client);
  hints->win_gravity = StaticGravity;
  if (w.decor == Decor::Fixed) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = Width(w.client);
    hints->min_height = hints->max_height = Height(w.client);
  }
  XSetWMNormalHints(display_, w.xid, hints);
  XFree(hints);
}

}  // namespace platform::x11
