/*
 * Passes posted and sent messages between threads. A thread gets its queue on first use, other
 * threads find it through the registry, and additions are made under the queue's mutex and
 * announced with Wake. A sender sleeps on its own queue rather than the target's, because the
 * answer is recorded there. At thread end the queue is marked dead before the leftover senders are
 * answered, so no message can slip in behind them.
 */
#include "platform/window/message_queue.h"

#include <unordered_map>

#include "platform/window/internal.h"
#include "platform/window/threads.h"

namespace platform::window {
namespace {

// Queues by thread, for PostThreadMessageA and WaitForThreadIdle; never destroyed.
struct QueueRegistry {
  std::mutex mutex;
  std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> by_thread;
};

QueueRegistry& Registry() {
  static QueueRegistry* registry = new QueueRegistry;
  return *registry;
}

// The calling thread's queue; its destructor is the thread-exit hook for threads that the
// layer did not start itself.
struct ThreadQueueHolder {
  std::shared_ptr<MessageQueue> queue;
  bool ended = false;
  ~ThreadQueueHolder() { EndCurrentThread(); }
};

thread_local ThreadQueueHolder holder;

}  // namespace

bool MessageQueue::IsIdle() const {
  if (!posted.empty() || !sent.empty()) return false;
  // A wait counts as idle only while nothing has changed since the thread looked: with
  // waiting_since 7 and changes 8 it has been woken but has not run yet.
  return (waiting && waiting_since == changes) || sleeping;
}

std::shared_ptr<MessageQueue> CurrentQueue() {
  if (!holder.queue) {
    holder.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
    QueueRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.by_thread[holder.queue->thread_id] = holder.queue;
  }
  return holder.queue;
}

MessageQueue* CurrentQueueIfAny() { return holder.queue.get(); }

std::shared_ptr<MessageQueue> QueueOfThread(DWORD thread_id) {
  QueueRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.by_thread.find(thread_id);
  return it == registry.by_thread.end() ? nullptr : it->second;
}

bool Post(MessageQueue& queue, const MSG& msg) {
  std::lock_guard lock(queue.mutex);
  if (!queue.alive) return false;
  queue.posted.push_back(msg);
  queue.Wake();
  return true;
}

namespace {

void Answer(SentMessage& message, LRESULT result) {
  if (!message.sender) return;
  // The sender tests `done` and goes to sleep under this same mutex, so the answer cannot fall
  // between its test and its wait.
  std::lock_guard lock(message.sender->mutex);
  message.result = result;
  message.done = true;
  message.sender->Wake();
}

}  // namespace

bool SendWithoutWaiting(MessageQueue& target, std::shared_ptr<SentMessage> message) {
  std::lock_guard lock(target.mutex);
  if (!target.alive) return false;
  target.sent.push_back(std::move(message));
  target.Wake();
  return true;
}

LRESULT SendAcross(MessageQueue& target, std::shared_ptr<SentMessage> message) {
  std::shared_ptr<MessageQueue> me = CurrentQueue();
  // Must be set before the message is queued: Answer returns early on a null sender, and this
  // thread would then wait without being woken.
  message->sender = me;
  if (!SendWithoutWaiting(target, message)) return 0;
  std::unique_lock lock(me->mutex);
  while (!message->done) {
    // Messages sent to this thread meanwhile are handled here, so that two threads sending to
    // each other both get their answers.
    if (!me->sent.empty()) {
      // The handler runs unlocked, since it may itself post or send to this queue and the mutex is
      // not recursive.
      lock.unlock();
      HandleOneSentMessage(*me);
      lock.lock();
      continue;
    }
    me->cv.wait(lock);
  }
  return message->result;
}

bool HandleOneSentMessage(MessageQueue& queue) {
  std::shared_ptr<SentMessage> message;
  {
    std::lock_guard lock(queue.mutex);
    if (queue.sent.empty()) return false;
    // Taken off the queue before it runs, so a handler that retrieves messages itself moves on to
    // the next one instead of running this one again.
    message = std::move(queue.sent.front());
    queue.sent.pop_front();
  }
  LRESULT result = 0;
  if (message->task) {
    result = message->task();
  } else {
    result = CallProcOf(message->hwnd, message->message, message->wparam, message->lparam);
  }
  Answer(*message, result);
  return true;
}

void EndCurrentThread() {
  if (holder.ended || !holder.queue) return;
  holder.ended = true;
  std::shared_ptr<MessageQueue> queue = holder.queue;
  DestroyThreadWindows(queue->thread_id);

  std::deque<std::shared_ptr<SentMessage>> unanswered;
  {
    std::lock_guard lock(queue->mutex);
    queue->alive = false;
    queue->timers.clear();
    queue->posted.clear();
    unanswered.swap(queue->sent);
    queue->Wake();
  }
  // Senders still waiting on this thread get 0 rather than waiting for ever.
  for (auto& message : unanswered) Answer(*message, 0);
  {
    QueueRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.by_thread.find(queue->thread_id);
    // Thread ids can be reused, so the entry goes only if it still holds this thread's queue.
    if (it != registry.by_thread.end() && it->second == queue) registry.by_thread.erase(it);
  }
}

}  // namespace platform::window
