// Taking messages from the calling thread's queue: PeekMessageA, GetMessageA, WaitMessage and
// DispatchMessageA. The order is the platform's: sent messages (handled on the spot), posted
// messages, WM_QUIT, WM_PAINT while an update region is not empty, then due timers.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/backend/display_backend.h"
#include "platform/window/internal.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

using Clock = std::chrono::steady_clock;

// Which messages a retrieval asks for.
struct Filter {
  bool any_window = true;
  bool thread_only = false;      // hwnd == (HWND)-1: messages posted to the thread itself
  std::vector<HWND> windows;     // the window asked for and its descendants
  UINT min = 0;
  UINT max = 0;

  bool Takes(UINT message) const { return (min == 0 && max == 0) || (message >= min && message <= max); }
  bool TakesWindow(HWND hwnd) const {
    if (thread_only) return hwnd == nullptr;
    if (any_window) return true;
    return std::find(windows.begin(), windows.end(), hwnd) != windows.end();
  }
};

void CollectSubtree(Window* w, std::vector<HWND>& out) {
  out.push_back(w->handle);
  for (Window* child : w->children) CollectSubtree(child, out);
}

Filter MakeFilter(HWND hwnd, UINT min, UINT max) {
  Filter filter;
  filter.min = min;
  filter.max = max;
  if (hwnd == reinterpret_cast<HWND>(-1)) {
    filter.any_window = false;
    filter.thread_only = true;
  } else if (hwnd) {
    filter.any_window = false;
    std::lock_guard lock(Tree().mutex);
    if (Window* w = Tree().Find(hwnd)) CollectSubtree(w, filter.windows);
  }
  return filter;
}

void DepthFirst(Window* w, std::vector<Window*>& out) {
  out.push_back(w);
  for (Window* child : w->children) DepthFirst(child, out);
}

// The last window this thread got a WM_PAINT for; the next search starts after it so that a
// window that never validates cannot keep the others from painting.
thread_local HWND last_painted = nullptr;

// A window of this thread that needs painting, parents before children. `first_paint` gets
// its top-level window when that is painted for the first time.
HWND FindPaintWindow(DWORD thread_id, const Filter& filter, HWND* first_paint) {
  WindowTree& tree = Tree();
  std::lock_guard lock(tree.mutex);
  if (tree.PaintPending(thread_id) == 0) return nullptr;
  std::vector<Window*> order;
  for (Window* top : tree.TopLevels()) DepthFirst(top, order);
  std::size_t start = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i]->handle == last_painted) start = i + 1;
  }
  for (std::size_t k = 0; k < order.size(); ++k) {
    Window* w = order[(start + k) % order.size()];
    if (w->thread_id == thread_id && !IsEmpty(w->update) && IsShowing(*w) &&
        filter.TakesWindow(w->handle)) {
      Window* top = w;
      while (top->parent) top = top->parent;
      if (!top->painting_told) {
        top->painting_told = true;
        *first_paint = top->handle;
      }
      return w->handle;
    }
  }
  return nullptr;
}

// Called when the thread has nothing left to do and is about to wait. Its shown top-level
// windows have had whatever their creation posted, so their place and size are final, also
// those that painted early through UpdateWindow and so never came back as a WM_PAINT.
void TellShownWindowsIdle(DWORD thread_id) {
  std::vector<HWND> told;
  {
    WindowTree& tree = Tree();
    std::lock_guard lock(tree.mutex);
    for (Window* top : tree.TopLevels()) {
      if (top->thread_id == thread_id && !top->painting_told && IsShowing(*top)) {
        top->painting_told = true;
        told.push_back(top->handle);
      }
    }
  }
  for (HWND top : told) platform::Backend().WindowPainting(top);
}

bool TakeTimer(MessageQueue& queue, const Filter& filter, bool remove, MSG* msg) {
  std::lock_guard lock(queue.mutex);
  const auto now = Clock::now();
  Timer* due = nullptr;
  for (Timer& timer : queue.timers) {
    if (timer.due <= now && filter.TakesWindow(timer.hwnd) && (!due || timer.due < due->due)) {
      due = &timer;
    }
  }
  if (!due) return false;
  *msg = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), GetTickCount(),
             CursorPosition()};
  if (remove) due->due = now + due->interval;
  return true;
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
         message == WM_MBUTTONDBLCLK;
}

// A click activates the top-level window it lands in, when the thread takes the click.
void ActivateOnClick(HWND hwnd) {
  HWND top = nullptr;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return;
    Window* t = TopLevelOf(w);
    if (t->handle == Tree().active || (t->style & WS_DISABLED) ||
        (t->ex_style & WS_EX_NOACTIVATE)) {
      return;
    }
    top = t->handle;
  }
  Activate(top, WA_CLICKACTIVE);
}

// The next time a timer that the filter takes falls due.
Clock::time_point NextTimerDue(MessageQueue& queue, const Filter* filter) {
  auto next = Clock::time_point::max();
  if (filter && !filter->Takes(WM_TIMER)) return next;
  for (const Timer& timer : queue.timers) {
    if (!filter || filter->TakesWindow(timer.hwnd)) next = std::min(next, timer.due);
  }
  return next;
}

// Blocks until something changes after `seen`, or until the next timer is due.
void WaitForChange(MessageQueue& queue, std::uint64_t seen, const Filter* filter) {
  std::unique_lock lock(queue.mutex);
  queue.waiting = true;
  queue.waiting_since = seen;
  queue.cv.notify_all();  // wakes anyone waiting for this thread to go idle
  while (queue.changes == seen && queue.sent.empty()) {
    const auto due = NextTimerDue(queue, filter);
    if (due == Clock::time_point::max()) {
      queue.cv.wait(lock);
    } else if (queue.cv.wait_until(lock, due) == std::cv_status::timeout) {
      break;
    }
  }
  queue.waiting = false;
}

}  // namespace
}  // namespace platform::window

using namespace platform::window;

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (!msg) return FALSE;
  std::shared_ptr<MessageQueue> queue = CurrentQueue();
  const bool removing = (remove & PM_REMOVE) != 0;
  while (HandleOneSentMessage(*queue)) {
  }
  const Filter filter = MakeFilter(hwnd, filter_min, filter_max);
  bool taken = false;
  {
    std::lock_guard lock(queue->mutex);
    for (auto it = queue->posted.begin(); it != queue->posted.end(); ++it) {
      if (filter.Takes(it->message) && filter.TakesWindow(it->hwnd)) {
        *msg = *it;
        if (removing) queue->posted.erase(it);
        taken = true;
        break;
      }
    }
    // WM_QUIT comes after the posted messages, whatever the filter asks for.
    if (!taken && queue->quit) {
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue->quit_code), 0, GetTickCount(),
                 CursorPosition()};
      if (removing) queue->quit = false;
      return TRUE;
    }
  }
  if (taken) {
    if (removing) TakeInputState(*msg);
    if (removing && IsButtonDown(msg->message)) ActivateOnClick(msg->hwnd);
    return TRUE;
  }
  if (filter.Takes(WM_PAINT)) {
    // A window-system WM_PAINT is never removed: it comes again until the window validates.
    HWND first_paint = nullptr;
    if (HWND paint = FindPaintWindow(queue->thread_id, filter, &first_paint)) {
      // WM_PAINT comes only when nothing else is queued, so whatever the window's creation
      // posted (its layout, say) has run: its place and size are final.
      if (first_paint) platform::Backend().WindowPainting(first_paint);
      last_painted = paint;
      *msg = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), CursorPosition()};
      return TRUE;
    }
  }
  if (filter.Takes(WM_TIMER) && TakeTimer(*queue, filter, removing, msg)) return TRUE;
  return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  if (!msg) return -1;
  std::shared_ptr<MessageQueue> queue = CurrentQueue();
  for (;;) {
    std::uint64_t seen;
    {
      std::lock_guard lock(queue->mutex);
      seen = queue->changes;
    }
    if (PeekMessageA(msg, hwnd, filter_min, filter_max, PM_REMOVE)) {
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    const Filter filter = MakeFilter(hwnd, filter_min, filter_max);
    TellShownWindowsIdle(queue->thread_id);
    WaitForChange(*queue, seen, &filter);
  }
}

BOOL WaitMessage() {
  std::shared_ptr<MessageQueue> queue = CurrentQueue();
  std::uint64_t seen;
  {
    std::lock_guard lock(queue->mutex);
    seen = queue->changes;
    if (!queue->posted.empty() || queue->quit) return TRUE;
  }
  while (HandleOneSentMessage(*queue)) {
  }
  MSG probe;
  if (PeekMessageA(&probe, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  TellShownWindowsIdle(queue->thread_id);
  WaitForChange(*queue, seen, nullptr);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  return CallProcOf(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
