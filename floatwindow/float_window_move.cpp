// Move: the window placed and sized anew, its picture and text dropped, its client area taken
// again from the update rectangle.
#include "floatwindow/float_window.h"

namespace vellumark {

int FloatWindow::Move(int x, int y, int width, int height) {
  HWND window = hwnd;
  {
    std::lock_guard guard(lock);
    picture_pending = false;
    DeletePictureLocked();
    placement = RECT{x, y, x + width, y + height};
  }
  // Both calls below wait for the window's thread, which may be waiting for the lock in Paint:
  // they run without it.
  SetWindowPos(window, HWND_TOP, x, y, width, height, 0);
  {
    std::lock_guard guard(lock);
    ResetTextLocked();
  }
  RECT update{};
  GetUpdateRect(window, &update, TRUE);
  {
    std::lock_guard guard(lock);
    client_rect = update;
  }
  Sleep(5);
  return 1;
}

}  // namespace vellumark
