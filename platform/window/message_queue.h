// Per-thread message queues: posted messages, sent messages waiting for their turn, timers and
// the quit flag of one thread, with the condition variable its waits sleep on.
//
// Retrieval order (PeekMessageA, GetMessageA): sent messages are handled first, then posted
// messages in order, then WM_QUIT, then a WM_PAINT for a window whose update region is not
// empty, then a due WM_TIMER.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/types.h"

namespace platform::window {

class MessageQueue;

// A message sent from another thread (or a task), waiting to be handled on the queue's thread.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  std::function<LRESULT()> task;  // set for tasks instead of a window message
  // The waiting sender's queue; null when nobody waits for the result.
  std::shared_ptr<MessageQueue> sender;
  LRESULT result = 0;
  bool done = false;  // guarded by sender->mutex
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  std::chrono::milliseconds interval{};
  TIMERPROC proc = nullptr;
  std::chrono::steady_clock::time_point due;
};

// One thread's queue; every member is guarded by `mutex`.
class MessageQueue {
 public:
  explicit MessageQueue(DWORD thread_id) : thread_id(thread_id) {}

  // Counts a change the thread may be waiting for and wakes it. Call with `mutex` held.
  void Wake() {
    ++changes;
    cv.notify_all();
  }
  // True when posted and sent messages are all handled and the thread waits or sleeps.
  bool IsIdle() const;

  const DWORD thread_id;
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quit_code = 0;
  bool alive = true;
  std::uint64_t changes = 0;
  // Set while the thread blocks in GetMessageA/WaitMessage (with the `changes` it saw) or
  // sleeps in Sleep.
  bool waiting = false;
  std::uint64_t waiting_since = 0;
  bool sleeping = false;
};

// The calling thread's queue, made on first use (and with it the thread-exit hook).
std::shared_ptr<MessageQueue> CurrentQueue();
// The calling thread's queue if it has one.
MessageQueue* CurrentQueueIfAny();
std::shared_ptr<MessageQueue> QueueOfThread(DWORD thread_id);

// Appends to a queue; false when its thread has ended.
bool Post(MessageQueue& queue, const MSG& msg);
// Sends to another thread's queue and waits for the answer, handling messages sent to the
// calling thread meanwhile. Returns 0 when the target thread ends first.
LRESULT SendAcross(MessageQueue& target, std::shared_ptr<SentMessage> message);
// Hands a message to the queue without waiting (tasks).
bool SendWithoutWaiting(MessageQueue& target, std::shared_ptr<SentMessage> message);
// Handles one message sent to the calling thread; false when none was waiting.
bool HandleOneSentMessage(MessageQueue& queue);

// The thread-exit work: destroys the thread's windows, drops its timers, answers messages still
// sent to it and retires the queue. Runs once, from CreateThread's wrapper or the thread-local
// hook, whichever comes first.
void EndCurrentThread();

}  // namespace platform::window
