// PostMessageA, PostThreadMessageA and PostQuitMessage: appending to a thread's queue, safe
// from any thread.
#include <mutex>

#include "platform/window/internal.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"
#include "platform/window/window_tree.h"

using namespace platform::window;

namespace {

// Time and cursor position are those of the moment of posting, not of retrieval.
MSG Stamp(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return MSG{hwnd, message, wparam, lparam, GetTickCount(), CursorPosition()};
}

}  // namespace

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!hwnd) return PostThreadMessageA(GetCurrentThreadId(), message, wparam, lparam);
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return FALSE;
    // The shared pointer keeps the queue alive once the tree lock is released, so Post runs
    // without that lock even if the window is destroyed meanwhile.
    queue = w->queue;
  }
  return Post(*queue, Stamp(hwnd, message, wparam, lparam)) ? TRUE : FALSE;
}

BOOL PostThreadMessageA(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
  std::shared_ptr<MessageQueue> queue =
      thread_id == GetCurrentThreadId() ? CurrentQueue() : QueueOfThread(thread_id);
  if (!queue) return FALSE;
  // A thread message carries a null window handle.
  return Post(*queue, Stamp(nullptr, message, wparam, lparam)) ? TRUE : FALSE;
}

void PostQuitMessage(int exit_code) {
  std::shared_ptr<MessageQueue> queue = CurrentQueue();
  std::lock_guard lock(queue->mutex);
  // Quitting is a flag on the queue rather than a queued message, so a second call before it is
  // consumed just replaces the exit code.
  queue->quit = true;
  queue->quit_code = exit_code;
  queue->Wake();
}
