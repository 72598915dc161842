// Thread identity, sleeping and the tick count.
#include <chrono>
#include <thread>
#include <unistd.h>

#include "platform/window/message_queue.h"
#include "platform/window/threads.h"

DWORD GetCurrentThreadId() {
  // The kernel's thread id: unique among live threads and cheap to read once per thread.
  thread_local const DWORD id = static_cast<DWORD>(gettid());
  return id;
}

void Sleep(DWORD ms) {
  // A thread that polls its queue and sleeps counts as idle while it sleeps.
  platform::window::MessageQueue* queue = platform::window::CurrentQueueIfAny();
  if (queue) {
    std::lock_guard lock(queue->mutex);
    queue->sleeping = true;
    queue->cv.notify_all();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  if (queue) {
    std::lock_guard lock(queue->mutex);
    queue->sleeping = false;
  }
}

DWORD GetTickCount() {
  using namespace std::chrono;
  return static_cast<DWORD>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
