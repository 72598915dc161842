// Paint: the stored picture copied centred into the client area, and the text over it.
#include <cstring>

#include "floatwindow/float_window.h"
#include "floatwindow/picture_fit.h"

namespace vellumark {

int FloatWindow::Paint() {
  std::lock_guard guard(lock);
  if (!picture) return 0;
  const int picture_width = picture_rect.right - picture_rect.left;
  const int picture_height = picture_rect.bottom - picture_rect.top;
  const POINT at = CentredOrigin(client_rect.right - client_rect.left,
                                 client_rect.bottom - client_rect.top, picture_width,
                                 picture_height);
  HWND window = hwnd;
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, picture);
  BitBlt(dc, at.x, at.y, picture_width, picture_height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  if (text_x >= 0) TextOutA(dc, text_x, text_y, text, static_cast<int>(std::strlen(text)));
  ReleaseDC(window, dc);
  picture_pending = false;
  return 1;
}

}  // namespace vellumark
