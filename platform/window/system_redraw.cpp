// The window system's own repaints (a window shown, sized, moved or uncovered): unlike an
// application's InvalidateRect, whose erase waits for BeginPaint, these erase the exposed
// backgrounds at once, on each window's own thread, parents before children. By the time
// WM_PAINT comes the erase is done, so what a window draws through GetDC before handing
// WM_PAINT to the default procedure stays on screen, as it does on the platform.
#include <mutex>
#include <vector>

#include "platform/window/internal.h"
#include "platform/window/threads.h"
#include "platform/window/window_query.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

void CollectPreOrder(Window* w, std::vector<Window*>& out) {
  out.push_back(w);
  for (Window* child : w->children) CollectPreOrder(child, out);
}

// Erases the pending background of one window of the calling thread.
void EraseOne(HWND hwnd) {
  RECT update;
  DcPlacement placement;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w || !w->erase || IsEmpty(w->update)) return;
    w->erase = false;
    update = w->update;
    placement = PlaceDcLocked(w);
  }
  if (EraseBackground(hwnd, placement, update) != 0) return;
  // The procedure left the background alone: BeginPaint tells the painter it still must.
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (w && !IsEmpty(w->update)) w->erase_declined = true;
}

// Erases `root` and the windows under it, parents first. Windows of another thread get their
// erase as a task on that thread, which runs before their next WM_PAINT.
void EraseTree(HWND root) {
  std::vector<HWND> mine;
  std::vector<HWND> elsewhere;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(root);
    if (!w) return;
    std::vector<Window*> order;
    CollectPreOrder(w, order);
    const DWORD self = GetCurrentThreadId();
    for (Window* member : order) {
      if (member->thread_id == self) {
        mine.push_back(member->handle);
      } else if (member->parent && member->parent->thread_id == self) {
        // The task erases this window's whole subtree, on its own thread.
        elsewhere.push_back(member->handle);
      }
    }
  }
  for (HWND hwnd : mine) EraseOne(hwnd);
  for (HWND hwnd : elsewhere) PostTask(hwnd, [hwnd] { EraseTree(hwnd); });
}

// Invalidates and erases on the calling thread, which owns `hwnd`.
void RedrawHere(HWND hwnd, const std::optional<RECT>& client) {
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return;
    InvalidateLocked(w, client ? &*client : nullptr, true);
  }
  EraseTree(hwnd);
}

}  // namespace

Exposure ExposeScreenLocked(Window* window, const RECT& screen) {
  const RECT client = ClientOnScreen(*window);
  return {window->handle, Offset(screen, -client.left, -client.top)};
}

void RedrawExposed(HWND hwnd, const std::optional<RECT>& client, Wait wait) {
  DWORD owner = 0;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return;
    owner = w->thread_id;
  }
  // Invalidating on the owner's thread too keeps WM_PAINT from slipping in between the
  // invalidation and the erase.
  if (owner == GetCurrentThreadId()) {
    RedrawHere(hwnd, client);
  } else if (wait == Wait::Yes) {
    SendTask(hwnd, [hwnd, client] {
      RedrawHere(hwnd, client);
      return LRESULT{0};
    });
  } else {
    PostTask(hwnd, [hwnd, client] { RedrawHere(hwnd, client); });
  }
}

void RedrawExposed(const std::vector<Exposure>& exposures, Wait wait) {
  for (const Exposure& e : exposures) RedrawExposed(e.hwnd, e.client, wait);
}

void ExposeNative(HWND top, RECT client_area) { RedrawExposed(top, client_area, Wait::No); }

}  // namespace platform::window
