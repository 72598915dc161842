// SendMessageA and friends: a message to a window of the calling thread calls its procedure at
// once; to another thread's window it waits in that thread's queue (message_queue.cpp).
#include <mutex>

#include "platform/window/internal.h"
#include "platform/window/message_queue.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

// `found` tells a missing window from one whose procedure is null.
struct Target {
  WNDPROC proc = nullptr;
  std::shared_ptr<MessageQueue> queue;
  bool found = false;
};

// Copies what the caller needs under the tree lock, so that procedures and queues are then used
// without holding it.
Target FindTarget(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return {};
  return {w->proc, w->queue, true};
}

}  // namespace

// The procedure is looked up at the moment of the call, so a window destroyed in the meantime
// yields 0 instead of a call.
LRESULT CallProcOf(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    // A window's procedure runs only on the thread that owns the window.
    if (!w || w->thread_id != GetCurrentThreadId()) return 0;
    proc = w->proc;
  }
  return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

// The task is queued even when the calling thread owns the window. It runs later, so it must own
// what it captures and look the window up again, as ApplyNativeFrame does. False when the window
// does not exist.
bool PostTask(HWND hwnd, std::function<void()> task) {
  Target target = FindTarget(hwnd);
  if (!target.found) return false;
  auto message = std::make_shared<SentMessage>();
  message->hwnd = hwnd;
  message->task = [task = std::move(task)] {
    task();
    return LRESULT{0};
  };
  return SendWithoutWaiting(*target.queue, std::move(message));
}

LRESULT SendTask(HWND hwnd, std::function<LRESULT()> task) {
  Target target = FindTarget(hwnd);
  if (!target.found) return 0;
  // The owning thread runs the task at once; waiting on its own queue would leave nobody to
  // answer.
  if (target.queue->thread_id == GetCurrentThreadId()) return task();
  auto message = std::make_shared<SentMessage>();
  message->hwnd = hwnd;
  message->task = std::move(task);
  return SendAcross(*target.queue, std::move(message));
}

}  // namespace platform::window

using namespace platform::window;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Target target = FindTarget(hwnd);
  if (!target.found) return 0;
  if (target.queue->thread_id == GetCurrentThreadId()) {
    // The tree lock is no longer held here, so the procedure is free to send messages or change
    // windows itself.
    return target.proc ? target.proc(hwnd, message, wparam, lparam) : 0;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wparam = wparam;
  sent->lparam = lparam;
  return SendAcross(*target.queue, std::move(sent));
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(hwnd, message, wparam, lparam) : 0;
}
