// The window's thread: registering "FloatWindow32", creating and showing the window, and the
// polling loop that repaints the stored picture on every pass.
#include "floatwindow/float_window.h"
#include "floatwindow/float_window_messages.h"

namespace vellumark {
namespace {

constexpr const char* kClassName = "FloatWindow32";
constexpr DWORD kStyle = WS_VISIBLE | WS_DLGFRAME | WS_SYSMENU;
constexpr DWORD kPassSleepMs = 3;

// Registered afresh by every window: for the second and later windows the class exists already
// and registration fails, which is fine.
void RegisterFloatWindowClass() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = 0;
  wc.lpfnWndProc = FloatWindowProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_SCROLLBAR + 1));
  wc.lpszClassName = kClassName;
  RegisterClassExA(&wc);
}

}  // namespace

bool FloatWindow::Run() {
  RegisterFloatWindowClass();
  RECT where;
  {
    std::lock_guard guard(lock);
    where = placement;
  }
  HWND window = CreateWindowExA(0, kClassName, title, kStyle, where.left, where.top,
                                where.right - where.left, where.bottom - where.top, owner_hwnd,
                                nullptr, nullptr, nullptr);
  if (!window) {
    ShowError(kCannotCreateWindow);
    return false;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  // The procedure never validates, so the update rectangle is the whole client area; erasing
  // paints it in the class colour.
  RECT update{};
  GetUpdateRect(window, &update, TRUE);
  {
    std::lock_guard guard(lock);
    client_rect = update;
  }
  // The handle is published last, once the loop is about to run: an owner that sees it may
  // draw and move at once, and must find neither undone by the set-up above nor a window that
  // its one-window rule (which looks at `running`) would not yet count.
  running = true;
  hwnd = window;

  PollUntilStopped();

  {
    std::lock_guard guard(lock);
    DeletePictureLocked();
  }
  running = false;
  stop_requested = false;
  picture_pending = false;
  clear_requested = false;
  // The window itself goes when this thread ends.
  hwnd = nullptr;
  return true;
}

void FloatWindow::PollUntilStopped() {
  for (;;) {
    if (stop_requested) return;
    MSG msg;
    bool quit = false;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A window that never validates keeps a WM_PAINT waiting, so this repaints on nearly
      // every pass.
      MSG paint;
      if (PeekMessageA(&paint, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
        picture_pending = true;
        Paint();
      }
      if (clear_requested) Clear();
      if (msg.message == WM_QUIT) {
        stop_requested = true;
        quit = true;
      } else {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    Sleep(kPassSleepMs);
    if (quit) return;
  }
}

DWORD WINAPI FloatWindowThread(LPVOID window) {
  static_cast<FloatWindow*>(window)->Run();
  return 0;
}

}  // namespace vellumark
