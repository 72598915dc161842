// How messages get from a window to its CWnd object: the framework's window procedure, the
// object waiting to be bound while its window is being created, and the message being handled
// (for CWnd::Default). Internal to the framework.
#pragma once

#include "platform/framework/wnd.h"

namespace platform::framework {

// The message a thread is handling, innermost first.
struct CurrentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

struct WindowRouting {
  // The procedure of bound windows (and the class procedure of the framework's own classes).
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // Runs one message through `wnd`, recording it as the current message, and finishes the
  // object's binding after WM_NCDESTROY.
  static LRESULT Dispatch(CWnd& wnd, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static const CurrentMessage& Current();

  // Binds `wnd` to `hwnd` and adds it to the handle map; false when either is bound already.
  static bool Bind(CWnd& wnd, HWND hwnd);
  static void Unbind(CWnd& wnd);

  static bool IsCreating(const CWnd& wnd) { return wnd.creating_; }
  static void SetCreating(CWnd& wnd, bool creating) { wnd.creating_ = creating; }
  static LRESULT CallWindowProc(CWnd& wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return wnd.WindowProc(message, wparam, lparam);
  }
  static void CallPostNcDestroy(CWnd& wnd) { wnd.PostNcDestroy(); }
  static WNDPROC& SuperOf(CWnd& wnd) { return wnd.m_pfnSuper; }
};

// While alive, the next window of a framework class created on this thread binds to `wnd`
// (from its first message).
class PendingWindowScope {
 public:
  explicit PendingWindowScope(CWnd* wnd);
  ~PendingWindowScope();
  PendingWindowScope(const PendingWindowScope&) = delete;
  PendingWindowScope& operator=(const PendingWindowScope&) = delete;

  // Takes the waiting object (nullptr if none), so that it binds only once.
  static CWnd* Take();

 private:
  CWnd* previous_;
};

}  // namespace platform::framework
