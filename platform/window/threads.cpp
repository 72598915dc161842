// CreateThread and its handles: a thread runs its routine, then the layer's thread-exit work
// (its windows are destroyed), and only then counts as ended for WaitForSingleObject.
#include "platform/window/threads.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>
#include <unordered_map>

#include "platform/window/message_queue.h"

namespace {

// What a thread handle names: the thread's end and its exit code.
struct ThreadRecord {
  std::mutex mutex;
  std::condition_variable ended_cv;
  // `started` and `ended` only go from false to true, under `mutex`. Both share one condition
  // variable, so a waiter tests its own flag after each wake-up.
  bool started = false;
  bool ended = false;
  DWORD thread_id = 0;
  DWORD exit_code = STILL_ACTIVE;
};

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<HANDLE, std::shared_ptr<ThreadRecord>> threads;
};

// The table is allocated once and never freed, so a detached thread still running at process exit
// cannot reach a destroyed one.
HandleTable& Handles() {
  static HandleTable* table = new HandleTable;
  return *table;
}

// Returns a shared reference, so the caller keeps the record after the table lock is released,
// even if CloseHandle removes the entry meanwhile. No wait on a record holds up the table.
std::shared_ptr<ThreadRecord> FindThread(HANDLE handle) {
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  auto it = table.threads.find(handle);
  return it == table.threads.end() ? nullptr : it->second;
}

}  // namespace

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                    DWORD* thread_id) {
  if (!start || flags != 0) return nullptr;
  auto record = std::make_shared<ThreadRecord>();
  // The lambda owns a share of the record, so the thread can still store its result after its
  // handle is closed.
  std::thread thread([record, start, param] {
    {
      std::lock_guard lock(record->mutex);
      record->thread_id = GetCurrentThreadId();
      record->started = true;
    }
    record->ended_cv.notify_all();
    const DWORD code = start(param);
    platform::window::EndCurrentThread();
    {
      std::lock_guard lock(record->mutex);
      // Set together with `ended` under one lock, so a waiter that sees the end also sees the
      // final code.
      record->exit_code = code;
      record->ended = true;
    }
    record->ended_cv.notify_all();
  });
  thread.detach();
  {
    std::unique_lock lock(record->mutex);
    // Only the new thread can tell its own id, so creation blocks until that is stored.
    record->ended_cv.wait(lock, [&] { return record->started; });
    if (thread_id) *thread_id = record->thread_id;
  }
  // The record's address serves as the handle, read before the move empties `record`. It stays
  // unique while the table holds the record.
  HANDLE handle = record.get();
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  table.threads.emplace(handle, std::move(record));
  return handle;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms) {
  auto record = FindThread(handle);
  if (!record) return WAIT_FAILED;
  std::unique_lock lock(record->mutex);
  auto ended = [&] { return record->ended; };
  if (timeout_ms == INFINITE) {
    record->ended_cv.wait(lock, ended);
    return WAIT_OBJECT_0;
  }
  // A timeout of 0 just polls: the predicate is tested and the answer comes at once.
  return record->ended_cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), ended)
             ? WAIT_OBJECT_0
             : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exit_code) {
  auto record = FindThread(thread);
  if (!record || !exit_code) return FALSE;
  std::lock_guard lock(record->mutex);
  *exit_code = record->exit_code;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  return table.threads.erase(handle) ? TRUE : FALSE;
}
