// Keyboard focus, activation, mouse capture and enabling. The state is process-wide (one
// desktop); GetFocus, GetActiveWindow and GetCapture answer only for windows of the calling
// thread, as the platform's per-thread view does.
#include <mutex>

#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

// Call with the tree mutex held. A handle that is gone or belongs to another thread reads as
// nullptr.
HWND OfCallingThread(HWND hwnd) {
  Window* w = Tree().Find(hwnd);
  return w && w->thread_id == GetCurrentThreadId() ? hwnd : nullptr;
}

// Brings a top-level window to the top, its owned windows (and theirs) still above it, as the
// platform keeps them.
void RaiseWithOwnedWindows(WindowTree& tree, Window* w) {
  tree.Unlink(w);
  tree.Link(w, nullptr, WindowTree::Place::Top);
  // The owned windows are gathered before any is raised, since each raise reorders the top-level
  // windows.
  std::vector<Window*> owned;
  for (Window* other : tree.TopLevels()) {
    if (other->owner == w->handle) owned.push_back(other);
  }
  // Raised bottom first, so that they keep their order among themselves.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseWithOwnedWindows(tree, *it);
}

}  // namespace

// Call without the tree mutex: on the window's own thread the handler runs inside this call and
// may come back into these functions. For another thread the same send goes through PostTask, with
// its arguments captured by value.
void NotifyFocusChange(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
    SendMessageA(hwnd, message, wparam, lparam);
    return;
  }
  PostTask(hwnd, [hwnd, message, wparam, lparam] { SendMessageA(hwnd, message, wparam, lparam); });
}

// Makes `top` active, or no window when it is nullptr, and returns the previously active one. The
// state changes under the lock and the messages follow after it. A window that is already active
// is neither raised nor notified.
HWND Activate(HWND top, WORD how) {
  WindowTree& tree = Tree();
  HWND old;
  bool focus_in_old = false;
  {
    std::lock_guard lock(tree.mutex);
    old = tree.active;
    if (old == top) return old;
    Window* w = tree.Find(top);
    if (top && !w) return nullptr;
    if (w) RaiseWithOwnedWindows(tree, w);
    tree.active = top;
    // Deactivating with nullptr leaves the foreground window as it was.
    if (top) tree.foreground = top;
    Window* focus = tree.Find(tree.focus);
    Window* old_window = tree.Find(old);
    focus_in_old = focus && old_window && (focus == old_window || IsDescendant(old_window, focus));
  }
  if (old && IsWindow(old)) {
    NotifyFocusChange(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
  }
  // Cleared before the new window hears WA_ACTIVE, so that a focus its handler sets is not wiped
  // out afterwards.
  if (focus_in_old) SetFocus(nullptr);
  if (top) NotifyFocusChange(top, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
  return old;
}

}  // namespace platform::window

using namespace platform::window;

HWND SetFocus(HWND hwnd) {
  WindowTree& tree = Tree();
  HWND top = nullptr;
  bool activate = false;
  {
    std::lock_guard lock(tree.mutex);
    if (hwnd) {
      Window* w = tree.Find(hwnd);
      if (!w) return nullptr;
      top = TopLevelOf(w)->handle;
      activate = tree.active != top;
    }
    if (tree.focus == hwnd) return hwnd;
  }
  // Focusing a window activates its top-level window first (whose default handling may move
  // the focus on the way).
  if (activate) Activate(top, WA_ACTIVE);
  HWND old;
  {
    std::lock_guard lock(tree.mutex);
    // Activation ran handlers with the mutex free, so everything is checked again. If the default
    // handling already focused this very window, old equals hwnd and no second WM_SETFOCUS goes
    // out.
    if (hwnd && !tree.Find(hwnd)) return nullptr;
    old = tree.focus;
    if (old == hwnd) return old;
    tree.focus = hwnd;
  }
  if (old && IsWindow(old)) {
    NotifyFocusChange(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  if (hwnd) NotifyFocusChange(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  std::lock_guard lock(Tree().mutex);
  return OfCallingThread(Tree().focus);
}

HWND SetActiveWindow(HWND hwnd) {
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    // Only top-level windows qualify; SetForegroundWindow instead goes from a child to its
    // top-level window.
    if (!w || w->parent) return nullptr;
  }
  return Activate(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() {
  std::lock_guard lock(Tree().mutex);
  return OfCallingThread(Tree().active);
}

BOOL SetForegroundWindow(HWND hwnd) {
  HWND top = TopLevelOf(hwnd);
  if (!top) return FALSE;
  Activate(top, WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard lock(Tree().mutex);
  // Not filtered by thread, unlike GetActiveWindow.
  return Tree().foreground;
}

HWND SetCapture(HWND hwnd) {
  HWND old;
  {
    std::lock_guard lock(Tree().mutex);
    if (hwnd && !Tree().Find(hwnd)) return nullptr;
    old = Tree().capture;
    Tree().capture = hwnd;
  }
  // Setting the capture to its present holder sends nothing.
  if (old && old != hwnd) {
    SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    std::lock_guard lock(Tree().mutex);
    old = Tree().capture;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds no holder and
    // the exchange ends.
    Tree().capture = nullptr;
  }
  if (old) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  std::lock_guard lock(Tree().mutex);
  return OfCallingThread(Tree().capture);
}

// Returns whether the window was disabled before, not whether the call succeeded; an unknown
// handle also gives FALSE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool was_disabled, lose_focus = false, lose_capture = false;
  {
    WindowTree& tree = Tree();
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return FALSE;
    was_disabled = (w->style & WS_DISABLED) != 0;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
      auto inside = [&](HWND h) {
        Window* x = tree.Find(h);
        return x && (x == w || IsDescendant(w, x));
      };
      // Only noted here; SetFocus and ReleaseCapture take the tree mutex themselves and send
      // messages, so they run after the block.
      lose_focus = inside(tree.focus);
      lose_capture = inside(tree.capture);
    }
  }
  // A disabled window keeps neither the focus nor the mouse.
  if (lose_focus) SetFocus(nullptr);
  if (lose_capture) ReleaseCapture();
  // Disabled before and enable TRUE compares true with true: changed. Enabled before and enable
  // TRUE compares false with true: no WM_ENABLE.
  const bool changed = was_disabled == (enable != FALSE);
  if (changed) SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled ? TRUE : FALSE;
}
