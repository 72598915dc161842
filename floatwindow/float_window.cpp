// FloatWindow's life and its small operations: construction, Stop, Release, Clear, SetText,
// and the guarded helpers the other operations share.
#include "floatwindow/float_window.h"

#include "floatwindow/float_placement.h"
#include "floatwindow/text_buffer.h"

namespace vellumark {
namespace {

// The class background: brush value COLOR_SCROLLBAR + 1 stands for the scroll-bar colour.
HBRUSH BackgroundBrush() { return reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_SCROLLBAR + 1)); }

}  // namespace

FloatWindow::FloatWindow(const char* title_text, bool keep_placement) {
  CopyCut(title, sizeof title, title_text ? title_text : "FloatWindow");
  text[0] = '\0';
  if (!keep_placement) placement = DefaultPlacement(GetSystemMetrics(SM_CYSCREEN));
}

FloatWindow::~FloatWindow() { Release(); }

void FloatWindow::Stop() { stop_requested = true; }

void FloatWindow::Release() {
  if (timer_active != 0) {
    timer_active = 0;
    KillTimer(hwnd, 0);
  }
  std::lock_guard guard(lock);
  DeletePictureLocked();
}

int FloatWindow::Clear() {
  std::lock_guard guard(lock);
  clear_requested = false;
  DeletePictureLocked();
  if (HWND window = hwnd) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    FillRect(dc, &client, BackgroundBrush());
    ReleaseDC(window, dc);
  }
  ResetTextLocked();
  return 1;
}

void FloatWindow::SetText(int x, int y, const char* new_text) {
  std::lock_guard guard(lock);
  CopyCut(text, sizeof text, new_text);
  text_x = x;
  text_y = y;
}

FloatWindow::Snapshot FloatWindow::Take() const {
  std::lock_guard guard(lock);
  return Snapshot{client_rect, picture_rect, picture != nullptr, text, text_x, text_y};
}

void FloatWindow::DeletePictureLocked() {
  if (picture) DeleteObject(picture);
  picture = nullptr;
}

void FloatWindow::ResetTextLocked() {
  text_x = -1;
  text_y = -1;
  text[0] = '\0';
}

void FloatWindow::StorePicture(HBITMAP made, const RECT& fitted) {
  std::lock_guard guard(lock);
  DeletePictureLocked();
  picture = made;
  picture_rect = fitted;
  ResetTextLocked();
  picture_pending = true;
}

RECT FloatWindow::ClientRectNow() const {
  std::lock_guard guard(lock);
  return client_rect;
}

}  // namespace vellumark
