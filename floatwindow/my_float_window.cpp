// MyFloatWindow's life: creating a window on its own thread under the one-window rule, closing
// it, asking after it, and releasing a window object only once its thread has ended.
#include "floatwindow/my_float_window.h"

#include "floatwindow/float_window_messages.h"
#include "floatwindow/text_buffer.h"

namespace vellumark {

MyFloatWindow::~MyFloatWindow() { ReleaseWindow(); }

HWND MyFloatWindow::Create_Window(const char* title, const RECT* rect, HWND owner) {
  if (window && window->running) {
    ShowError(kSecondWindow);
    return nullptr;
  }
  auto fresh = std::make_unique<FloatWindow>(nullptr, false);
  // The previous window's loop has ended, or its thread has not yet created it: stopping it
  // too makes sure the join below cannot wait on a loop that is only now starting.
  ReleaseWindow();
  window = std::move(fresh);
  if (title) CopyCut(window->title, sizeof window->title, title);
  if (rect) window->placement = *rect;
  if (owner) window->owner_hwnd = owner;
  if (!StartThread()) {
    ShowError(kCannotStartThread);
    return nullptr;
  }
  Sleep(15);
  Sleep(15);
  if (!HasWindow()) Sleep(300);
  return GetHwnd();
}

bool MyFloatWindow::StartThread() {
  thread_arg = window.get();
  thread_handle = CreateThread(nullptr, 0, FloatWindowThread, thread_arg, 0, &thread_id);
  return thread_handle != nullptr;
}

int MyFloatWindow::Close() {
  if (window) window->Stop();
  Sleep(15);
  Sleep(15);
  return 1;
}

HWND MyFloatWindow::GetHwnd() const { return window ? window->hwnd.load() : nullptr; }

bool MyFloatWindow::HasWindow() const { return window && IsWindow(window->hwnd); }

int MyFloatWindow::GetClientArea(RECT* rect) const {
  if (!HasWindow()) return 0;
  GetClientRect(GetHwnd(), rect);
  return 1;
}

void MyFloatWindow::ReleaseWindow() {
  if (!window) return;
  window->Stop();
  if (thread_handle) {
    WaitForSingleObject(thread_handle, INFINITE);
    CloseHandle(thread_handle);
    thread_handle = nullptr;
    thread_id = 0;
  }
  thread_arg = nullptr;
  window->Release();
  window.reset();
}

}  // namespace vellumark
