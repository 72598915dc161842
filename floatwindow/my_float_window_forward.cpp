// The owner's forwarders: each passes on to the current window object when there is one (its
// window may be gone; the object then answers as it does without a window).
#include "floatwindow/my_float_window.h"

namespace vellumark {

int MyFloatWindow::DrawBitmap(HBITMAP bitmap, BYTE upright) {
  return window ? window->DrawBitmap(bitmap, upright) : 0;
}

int MyFloatWindow::DrawPixels(const BYTE* buffer, int width, int height, int format) {
  return window ? window->DrawPixels(buffer, width, height, format) : 0;
}

int MyFloatWindow::Clear() { return window ? window->Clear() : 0; }

int MyFloatWindow::Move(int x, int y, int width, int height) {
  return window ? window->Move(x, y, width, height) : 0;
}

void MyFloatWindow::SetText(int x, int y, const char* text) {
  if (window) window->SetText(x, y, text);
}

void MyFloatWindow::RecordWindow() {
  if (window) window->RecordWindow();
}

}  // namespace vellumark
