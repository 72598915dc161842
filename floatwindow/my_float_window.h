// The owner of a floating window: it starts one FloatWindow at a time on a thread of its own,
// refuses a second while the first one's loop runs, forwards pictures to the current window and
// shows an image file in a fresh one (ShowImageFile). It waits for the window's thread by fixed
// sleeps and by asking whether the window exists; only releasing a window joins its thread.
//
// An owner is used from one thread at a time; the window it returns lives on another thread.
#pragma once

#include <memory>

#include "floatwindow/float_window.h"
#include "platform/api.h"

namespace vellumark {

// Creates floating windows one at a time and hands them pictures.
class MyFloatWindow {
 public:
  MyFloatWindow() = default;
  // Stops the window, waits for its thread to end, then releases it.
  ~MyFloatWindow();
  MyFloatWindow(const MyFloatWindow&) = delete;
  MyFloatWindow& operator=(const MyFloatWindow&) = delete;

  // A new window titled `title` (or "FloatWindow") at `rect` (screen coordinates; the default
  // placement when null), owned by `owner` when given. Null when the current window's loop still
  // runs (after a message), when the thread cannot start (after a message), or when the window
  // was not there after the waits.
  HWND Create_Window(const char* title = nullptr, const RECT* rect = nullptr,
                     HWND owner = nullptr);
  // Starts the thread that runs the current window object.
  bool StartThread();
  // Asks the current window's loop to end, then waits 30 ms whatever there is; returns 1.
  int Close();

  HWND GetHwnd() const;
  bool HasWindow() const;
  // 1 with the client rectangle of the window in `rect`; 0, `rect` untouched, without a window.
  int GetClientArea(RECT* rect) const;

  // Closes any window, opens a new one (moved to x, y, width × height unless width is 0), draws
  // the image file into it and records it so that the loop keeps showing it. Returns 0.
  int ShowImageFile(const char* path, int x, int y, int width, int height);
  int ShowImageFile(const char* path);

  // Forwarders to the current window object; without one they return 0 or do nothing.
  int DrawBitmap(HBITMAP bitmap, BYTE upright);
  int DrawPixels(const BYTE* buffer, int width, int height, int format);
  int Clear();
  int Move(int x, int y, int width, int height);
  void SetText(int x, int y, const char* text);
  void RecordWindow();

 private:
  // Stops the current window object, waits for its thread to end and frees it.
  void ReleaseWindow();

  std::unique_ptr<FloatWindow> window;
  HANDLE thread_handle = nullptr;
  DWORD thread_id = 0;
  FloatWindow* thread_arg = nullptr;
};

}  // namespace vellumark
