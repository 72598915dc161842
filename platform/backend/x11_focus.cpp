// The keyboard focus between the desktop and the layer: the input context follows the X focus,
// a window the desktop focuses becomes the layer's active window, and without a window manager
// one of our windows keeps the X focus so that keys reach the layer at all (display thread
// only).
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/backend/x11_display.h"
#include "platform/backend/x11_errors.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"

namespace platform::x11 {

void X11Display::OnFocusIn(XEvent& event) {
  const XFocusChangeEvent& e = event.xfocus;
  NativeWindow* w = FindX(e.window);
  if (!w || e.detail == NotifyPointer || e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
  if (w->ic) XSetICFocus(w->ic);
  // The desktop gave this window the keyboard (a click on its frame, a window switcher): the
  // layer makes it its active window too, on the window's own thread. Whether that is still
  // needed is decided there, when the task runs: the layer may have activated other windows
  // since the server reported this focus (a window shown meanwhile), and the desktop may have
  // moved the focus on again, so only the latest X focus is followed. Deciding here instead
  // lets a late report make a window active after the desktop has focused another one, or
  // skips a report because the layer momentarily agreed with it.
  x_focus_->store(w->hwnd);
  const HWND top = w->hwnd;
  window::PostTask(top, [top, x_focus = x_focus_] {
    window::TopLevelInfo info;
    if (x_focus->load() != top || GetForegroundWindow() == top ||
        !window::QueryTopLevel(top, &info) || !info.enabled) {
      return;
    }
    SetActiveWindow(top);
  });
}

void X11Display::OnFocusOut(XEvent& event) {
  const XFocusChangeEvent& e = event.xfocus;
  NativeWindow* w = FindX(e.window);
  if (!w || e.detail == NotifyPointer) return;
  if (w->ic) XUnsetICFocus(w->ic);
  if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
  HWND held = w->hwnd;
  x_focus_->compare_exchange_strong(held, nullptr);
}

void X11Display::OnDestroy(XEvent& event) {
  // The window manager's check window went away with the manager.
  if (event.xdestroywindow.window == wm_check_window_) DetectWindowManager();
}

void X11Display::KeepKeyboard(NativeWindow* shown) {
  // Without a window manager nobody hands the keyboard to windows. The layer sends keys to its
  // own focus window whichever of our X windows they arrive in, so it is enough that one of
  // ours holds the X focus: a window being shown takes it unless one of ours has it, and when
  // the holder goes away another shown window takes over.
  {
    std::lock_guard lock(mutex_);
    if (wm_present_) return;
  }
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (NativeWindow* holder = FindX(focus); holder && holder->mapped) return;
  auto can_hold = [](const NativeWindow* w) {
    return w && w->mapped && w->decor != Decor::Unmanaged;
  };
  NativeWindow* next = can_hold(shown) ? shown : Find(GetForegroundWindow());
  if (!can_hold(next)) {
    next = nullptr;
    for (auto& [hwnd, w] : windows_) {
      if (can_hold(w.get())) next = w.get();
    }
  }
  if (!next) return;
  // The window may be unmapped by now; the server then refuses, which is harmless.
  ErrorTrap trap(display_);
  XSetInputFocus(display_, next->xid, RevertToParent, CurrentTime);
}

}  // namespace platform::x11
