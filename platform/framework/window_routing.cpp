#include "platform/framework/window_routing.h"

#include "platform/framework/win_app.h"

namespace platform::framework {
namespace {

thread_local CurrentMessage t_current;
thread_local CWnd* t_pending = nullptr;

// When the main window goes, the application's message loop ends.
void EndApplicationIfMain(CWnd& wnd) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == &wnd) {
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
}

}  // namespace

PendingWindowScope::PendingWindowScope(CWnd* wnd) : previous_(t_pending) { t_pending = wnd; }
PendingWindowScope::~PendingWindowScope() { t_pending = previous_; }

CWnd* PendingWindowScope::Take() {
  CWnd* wnd = t_pending;
  t_pending = nullptr;
  return wnd;
}

const CurrentMessage& WindowRouting::Current() { return t_current; }

LRESULT WindowRouting::Dispatch(CWnd& wnd, HWND hwnd, UINT message, WPARAM wparam,
                                LPARAM lparam) {
  const CurrentMessage outer = t_current;
  t_current = {hwnd, message, wparam, lparam};
  const LRESULT result = wnd.WindowProc(message, wparam, lparam);
  t_current = outer;
  if (message == WM_NCDESTROY && wnd.m_hWnd == hwnd) {
    EndApplicationIfMain(wnd);
    wnd.Detach();
    // An object whose window died while it was being created is left to its creator.
    if (!wnd.creating_) wnd.PostNcDestroy();
  }
  return result;
}

LRESULT CALLBACK WindowRouting::WindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) {
    // The first message of a window that CWnd::CreateEx is making.
    wnd = PendingWindowScope::Take();
    if (wnd && !Bind(*wnd, hwnd)) wnd = nullptr;
  }
  if (!wnd) return DefWindowProcA(hwnd, message, wparam, lparam);
  return Dispatch(*wnd, hwnd, message, wparam, lparam);
}

}  // namespace platform::framework
