// ShowImageFile: an image file shown in a fresh floating window. The file is drawn onto the
// window's device context by the image renderer and then recorded, so that the loop's repaints
// keep it.
#include "filedialog/image_renderer.h"
#include "floatwindow/my_float_window.h"

namespace vellumark {

int MyFloatWindow::ShowImageFile(const char* path, int x, int y, int width, int height) {
  if (HasWindow()) {
    Close();
    Sleep(50);
    if (HasWindow()) Sleep(200);
  }
  Create_Window(nullptr, nullptr, nullptr);
  Sleep(10);
  if (!HasWindow()) Sleep(200);
  // Still no window: there is nothing to draw into.
  if (!HasWindow()) return 0;
  if (width != 0) Move(x, y, width, height);
  RECT area{};
  if (!GetClientArea(&area)) return 0;
  HWND shown = GetHwnd();
  HDC dc = GetDC(shown);
  DrawImageFile(path, dc, &area);
  ReleaseDC(shown, dc);
  RecordWindow();
  Sleep(10);
  return 0;
}

int MyFloatWindow::ShowImageFile(const char* path) { return ShowImageFile(path, 0, 0, 0, 0); }

}  // namespace vellumark
