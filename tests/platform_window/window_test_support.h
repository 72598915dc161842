// Helpers for the window layer's tests: a window class whose procedure records every message
// (with the thread that handled it) and lets a test answer chosen messages, and small scoped
// owners for windows and threads so that every test releases what it made.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/api.h"

namespace window_test {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  DWORD thread;
};

// The messages the recording class's windows received, in order, from every thread.
class MessageLog {
 public:
  void Add(const Logged& entry);
  std::vector<Logged> All();
  // The messages of one kind (or of one window and kind).
  std::vector<Logged> Of(UINT message);
  std::vector<Logged> Of(HWND hwnd, UINT message);
  // The message numbers, for order checks, keeping only those in `wanted`.
  std::vector<UINT> Sequence(const std::vector<UINT>& wanted);
  void Clear();

 private:
  std::mutex mutex_;
  std::vector<Logged> entries_;
};

MessageLog& Log();

// A test's say over the recording procedure: return a value to answer the message, nothing to
// pass it to DefWindowProcA. Set it before creating windows; cleared by Reset().
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void SetHandler(Handler handler);

// Registers the recording classes once ("Recorder", and "DblRecorder" with CS_DBLCLKS), both
// with a COLOR_WINDOW background, clears the log and the handler, and starts a fresh 1024 × 768
// headless screen.
void Reset();

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

HWND MakeTopLevel(const RECT& rect, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  DWORD ex_style = 0, const char* class_name = "Recorder");
HWND MakeChild(HWND parent, const RECT& rect, int id, DWORD style = WS_CHILD | WS_VISIBLE,
               DWORD ex_style = 0, const char* class_name = "Recorder");

// Destroys the window (if still alive) when it goes out of scope.
class ScopedWindow {
 public:
  explicit ScopedWindow(HWND hwnd) : hwnd_(hwnd) {}
  ~ScopedWindow() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;
  HWND get() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// Runs `body` on a thread made with CreateThread; Join() waits for it (and its windows' end).
class WindowThread {
 public:
  explicit WindowThread(std::function<void()> body);
  ~WindowThread();
  void Join();
  DWORD id() const { return id_; }

 private:
  static DWORD Entry(LPVOID self);
  std::function<void()> body_;
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

// Dispatches messages until `done` is true (checked between messages); false after 5 seconds.
bool PumpUntil(const std::function<bool()>& done);

}  // namespace window_test
