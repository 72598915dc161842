// The internal query face for display backends (window_query.h).
#include "platform/window/window_query.h"

#include <chrono>
#include <mutex>

#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_tree.h"

namespace platform::window {

bool QueryTopLevel(HWND top, TopLevelInfo* info) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(top);
  if (!w || w->parent || !info) return false;
  info->surface = w->surface;
  info->style = w->style;
  info->ex_style = w->ex_style;
  info->owner = w->owner;
  info->title = w->text;
  info->client_on_screen = ClientOnScreen(*w);
  info->window_on_screen = WindowOnScreen(*w);
  info->visible = (w->style & WS_VISIBLE) != 0;
  info->enabled = (w->style & WS_DISABLED) == 0;
  info->thread_id = w->thread_id;
  return true;
}

std::shared_ptr<Surface> SurfaceOf(HWND top) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(top);
  return w && !w->parent ? w->surface : nullptr;
}

HWND TopLevelOf(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = TopLevelOf(Tree().Find(hwnd));
  return w ? w->handle : nullptr;
}

std::vector<HWND> TopLevelWindows() {
  std::lock_guard lock(Tree().mutex);
  std::vector<HWND> result;
  for (Window* w : Tree().TopLevels()) result.push_back(w->handle);
  return result;
}

bool WaitForThreadIdle(DWORD thread_id, DWORD timeout_ms) {
  std::shared_ptr<MessageQueue> queue = QueueOfThread(thread_id);
  if (!queue) return false;
  std::unique_lock lock(queue->mutex);
  return queue->cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                            [&] { return !queue->alive || queue->IsIdle(); });
}

}  // namespace platform::window
