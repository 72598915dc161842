// DestroyWindow and the destruction of a thread's windows when it ends: owned windows first,
// then WM_DESTROY from the window down through its children, then WM_NCDESTROY from the
// children up, each record dropped after its WM_NCDESTROY.
#include <algorithm>
#include <mutex>

#include "platform/backend/display_backend.h"
#include "platform/window/internal.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

void CollectPreOrder(Window* w, std::vector<HWND>& out) {
  out.push_back(w->handle);
  for (Window* child : w->children) CollectPreOrder(child, out);
}

// Drops a window's record with its timers and the messages still posted to it.
void Retire(HWND hwnd) {
  bool was_top = false;
  {
    WindowTree& tree = Tree();
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return;
    was_top = w->parent == nullptr;
    {
      std::lock_guard queue_lock(w->queue->mutex);
      auto& timers = w->queue->timers;
      timers.erase(std::remove_if(timers.begin(), timers.end(),
                                  [&](const Timer& t) { return t.hwnd == hwnd; }),
                   timers.end());
      auto& posted = w->queue->posted;
      posted.erase(std::remove_if(posted.begin(), posted.end(),
                                  [&](const MSG& m) { return m.hwnd == hwnd; }),
                   posted.end());
    }
    for (Window* other : tree.TopLevels()) {
      if (other->owner == hwnd) other->owner = nullptr;
    }
    tree.Remove(w);
  }
  if (was_top) Backend().WindowDestroyed(hwnd);
}

}  // namespace

void DestroyThreadWindows(DWORD thread_id) {
  // Top-level windows first (they take their children along), then children this thread made
  // inside other threads' windows.
  for (;;) {
    HWND next = nullptr;
    {
      std::lock_guard lock(Tree().mutex);
      for (Window* w : Tree().WindowsOfThread(thread_id)) {
        if (w->destroying) continue;
        if (!next || !w->parent) next = w->handle;
        if (!w->parent) break;
      }
    }
    if (!next) return;
    DestroyWindow(next);
  }
}

}  // namespace platform::window

using namespace platform::window;
using platform::Backend;

BOOL DestroyWindow(HWND hwnd) {
  WindowTree& tree = Tree();
  std::vector<HWND> owned;
  std::vector<HWND> subtree;
  HWND owner = nullptr;
  bool was_active = false;
  std::vector<Exposure> uncovered;
  {
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w || w->thread_id != GetCurrentThreadId()) return FALSE;
    if (w->destroying) return TRUE;
    w->destroying = true;
    // The area the window covered must be repainted by what lies under it.
    if (w->parent && IsShowing(*w)) {
      uncovered.push_back(ExposeScreenLocked(w->parent, WindowOnScreen(*w)));
    }
    w->style &= ~WS_VISIBLE;
    ClearUpdateLocked(w);
    owner = w->owner;
    for (Window* top : tree.TopLevels()) {
      if (top->owner == hwnd && !top->destroying) owned.push_back(top->handle);
    }
    CollectPreOrder(w, subtree);
    for (HWND h : subtree) {
      Window* member = tree.Find(h);
      member->destroying = true;
      if (tree.focus == h) tree.focus = nullptr;
      if (tree.capture == h) tree.capture = nullptr;
      if (tree.active == h) {
        tree.active = nullptr;
        was_active = true;
      }
    }
  }
  // Owned windows of other threads cannot be destroyed from here; they just lose their owner.
  for (HWND h : owned) DestroyWindow(h);

  for (HWND h : subtree) SendMessageA(h, WM_DESTROY, 0, 0);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SendMessageA(*it, WM_NCDESTROY, 0, 0);
    Retire(*it);
  }
  // The parent repaints what the window covered once it is gone from the tree.
  RedrawExposed(uncovered, Wait::No);
  if (was_active && owner && IsWindow(owner)) Activate(owner, WA_ACTIVE);
  return TRUE;
}
