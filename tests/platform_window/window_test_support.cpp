/*
 * Every message sent to a recording window passes through RecordingProc, which logs it, offers it
 * to the test's handler and otherwise falls back to DefWindowProcA. The log and the handler are
 * shared by the whole process and each has its own mutex, because windows may live on several
 * threads. Reset must run before windows are made, since it registers their classes and starts the
 * screen.
 */
#include "window_test_support.h"

#include <chrono>

#include "platform/testing/testing.h"

namespace window_test {

void MessageLog::Add(const Logged& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

// Returns a copy, so the caller can walk it without the lock while other threads keep adding.
std::vector<Logged> MessageLog::All() {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<Logged> MessageLog::Of(UINT message) {
  std::lock_guard lock(mutex_);
  std::vector<Logged> out;
  for (const auto& e : entries_) {
    if (e.message == message) out.push_back(e);
  }
  return out;
}

// Takes no lock itself: Of(message) does, and the mutex is not recursive. The filtering here runs
// on that call's copy.
std::vector<Logged> MessageLog::Of(HWND hwnd, UINT message) {
  std::vector<Logged> out;
  for (const auto& e : Of(message)) {
    if (e.hwnd == hwnd) out.push_back(e);
  }
  return out;
}

// Keeps the order of the log, not of `wanted`: a log of 1, 5, 3, 1 with wanted {5, 1} gives 1, 5,
// 1. A number listed twice in `wanted` comes out twice.
std::vector<UINT> MessageLog::Sequence(const std::vector<UINT>& wanted) {
  std::lock_guard lock(mutex_);
  std::vector<UINT> out;
  for (const auto& e : entries_) {
    for (UINT w : wanted) {
      if (e.message == w) out.push_back(e.message);
    }
  }
  return out;
}

void MessageLog::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

MessageLog& Log() {
  static MessageLog log;
  return log;
}

namespace {
std::mutex handler_mutex;
Handler current_handler;
}  // namespace

void SetHandler(Handler handler) {
  std::lock_guard lock(handler_mutex);
  current_handler = std::move(handler);
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Logged before the handler runs, so messages the handler answers are recorded too.
  Log().Add({hwnd, message, wparam, lparam, GetCurrentThreadId()});
  Handler handler;
  {
    // The handler is copied and then called without the lock: it may send messages that re-enter
    // this procedure on the same thread, which would deadlock on a held mutex.
    std::lock_guard lock(handler_mutex);
    handler = current_handler;
  }
  if (handler) {
    if (auto answer = handler(hwnd, message, wparam, lparam)) return *answer;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void Reset() {
  // The static's initialiser runs once per process, so later calls skip registration, which would
  // fail for names already taken.
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "Recorder";
    RegisterClassExA(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "DblRecorder";
    RegisterClassExA(&wc);
    return true;
  }();
  (void)registered;
  SetHandler(nullptr);
  Log().Clear();
  platform::testing::StartHeadless(1024, 768);
}

HWND MakeTopLevel(const RECT& rect, DWORD style, DWORD ex_style, const char* class_name) {
  return CreateWindowExA(ex_style, class_name, "top", style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                         nullptr, nullptr);
}

HWND MakeChild(HWND parent, const RECT& rect, int id, DWORD style, DWORD ex_style,
               const char* class_name) {
  // For a child window the menu parameter carries the control identifier.
  return CreateWindowExA(ex_style, class_name, "child", style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent,
                         reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                         nullptr);
}

// The thread receives `this`, so the object must stay in place until the body ends; the destructor
// sees to that by joining.
WindowThread::WindowThread(std::function<void()> body) : body_(std::move(body)) {
  handle_ = CreateThread(nullptr, 0, &WindowThread::Entry, this, 0, &id_);
}

WindowThread::~WindowThread() { Join(); }

void WindowThread::Join() {
  // A null handle means already joined, so calling Join and then destroying the object is fine.
  if (!handle_) return;
  WaitForSingleObject(handle_, INFINITE);
  CloseHandle(handle_);
  handle_ = nullptr;
}

DWORD WindowThread::Entry(LPVOID self) {
  static_cast<WindowThread*>(self)->body_();
  return 0;
}

// A condition that already holds returns true with nothing dispatched. The deadline is checked on
// every round, so a queue that never empties cannot outlast it, though a single long dispatch can.
bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  MSG msg;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      Sleep(1);
    }
  }
  return true;
}

}  // namespace window_test
