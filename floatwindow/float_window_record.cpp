// RecordWindow: what the window shows now, including whatever another thread has just drawn
// on its device context, becomes the stored picture so that the loop's repaints keep it.
#include "floatwindow/float_window.h"
#include "floatwindow/float_window_messages.h"

namespace vellumark {

void FloatWindow::RecordWindow() {
  HWND window = hwnd;
  if (!window) {
    ShowError(kRecordBeforeCreate);
    return;  // nothing to capture
  }
  Sleep(10);
  std::lock_guard guard(lock);
  DeletePictureLocked();
  GetClientRect(window, &picture_rect);
  const int width = picture_rect.right - picture_rect.left;
  const int height = picture_rect.bottom - picture_rect.top;
  HDC dc = GetDC(window);
  picture = CreateCompatibleBitmap(dc, width, height);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  picture_pending = true;
}

}  // namespace vellumark
