// SetTimer and KillTimer. A timer lives in the queue of the thread that owns its window (or of
// the calling thread for a timer without a window); the queue turns it into WM_TIMER when it
// is due and nothing else is waiting.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/window/message_queue.h"
#include "platform/window/user.h"
#include "platform/window/window_tree.h"

using namespace platform::window;

namespace {

constexpr UINT kMinimumInterval = 10;  // the platform's USER_TIMER_MINIMUM

std::shared_ptr<MessageQueue> QueueFor(HWND hwnd) {
  if (!hwnd) return CurrentQueue();
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  return w ? w->queue : nullptr;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  std::shared_ptr<MessageQueue> queue = QueueFor(hwnd);
  if (!queue) return 0;
  if (!hwnd) {
    // A timer without a window gets an identifier of its own.
    static std::atomic<UINT_PTR> next_id{0x7F00};
    id = next_id.fetch_add(1);
  }
  const auto interval = std::chrono::milliseconds(std::max(elapse_ms, kMinimumInterval));
  std::lock_guard lock(queue->mutex);
  if (!queue->alive) return 0;
  auto& timers = queue->timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  const Timer timer{hwnd, id, interval, proc, std::chrono::steady_clock::now() + interval};
  if (it == timers.end()) {
    timers.push_back(timer);
  } else {
    *it = timer;
  }
  queue->Wake();
  return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<MessageQueue> queue = QueueFor(hwnd);
  if (!queue) return FALSE;
  std::lock_guard lock(queue->mutex);
  auto& timers = queue->timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  // A WM_TIMER of this timer is never left waiting: timers are not queued as messages.
  return TRUE;
}
