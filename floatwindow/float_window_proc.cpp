// The window procedure of "FloatWindow32". Painting belongs to the loop, so WM_PAINT is left
// unvalidated; closing ends the loop through WM_QUIT rather than destroying the window.
#include "floatwindow/float_window.h"

namespace vellumark {
namespace {

constexpr UINT_PTR kBackgroundTimer = 1001;

LRESULT OnClose() {
  PostQuitMessage(0);
  return 0;
}

LRESULT OnTimer(HWND hwnd, UINT_PTR id) {
  if (id != kBackgroundTimer) return 0;
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_SCROLLBAR + 1)));
  ReleaseDC(hwnd, dc);
  return 0;
}

}  // namespace

LRESULT CALLBACK FloatWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
    case WM_QUIT:
      return OnClose();
    case WM_PAINT:
      return 0;
    case WM_TIMER:
      return OnTimer(hwnd, wparam);
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace vellumark
