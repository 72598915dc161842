// DrawBitmap and DrawPixels: a picture built from outside data at the size that fits the
// client area, so that every repaint is one plain copy. The picture is built without the lock
// (the loop goes on handling messages meanwhile) and swapped in under it.
#include <vector>

#include "floatwindow/float_window.h"
#include "floatwindow/float_window_messages.h"
#include "floatwindow/picture_fit.h"
#include "floatwindow/pixel_sampling.h"

namespace vellumark {
namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Stretches all of `source` (width × height) into `target` (fitted.right × fitted.bottom),
// dropping rows and columns rather than blending them; upside down unless `upright`.
void StretchInto(HDC dc, HBITMAP target, const RECT& fitted, HBITMAP source, const BITMAP& info,
                 bool upright) {
  HDC from = CreateCompatibleDC(dc);
  HDC to = CreateCompatibleDC(dc);
  HGDIOBJ from_previous = SelectObject(from, source);
  HGDIOBJ to_previous = SelectObject(to, target);
  SetStretchBltMode(to, COLORONCOLOR);
  const int pw = fitted.right;
  const int ph = fitted.bottom;
  if (upright) {
    StretchBlt(to, 0, 0, pw, ph, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  } else {
    StretchBlt(to, 0, ph, pw, -ph, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  }
  SelectObject(from, from_previous);
  SelectObject(to, to_previous);
  DeleteDC(from);
  DeleteDC(to);
}

// Sets every pixel of `target` (fitted.right × fitted.bottom) from the nearest buffer pixel.
void SampleInto(HDC dc, HBITMAP target, const RECT& fitted, const BYTE* buffer, int width,
                int height, int format) {
  const int pw = fitted.right;
  const int ph = fitted.bottom;
  if (!IsKnownPixelFormat(format) || pw <= 0 || ph <= 0) return;
  HDC to = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(to, target);
  const float step_x = static_cast<float>(width) / static_cast<float>(pw);
  const float step_y = static_cast<float>(height) / static_cast<float>(ph);
  std::vector<COLORREF> row(static_cast<std::size_t>(pw));
  for (int i = 0; i < ph; ++i) {
    const int y = format < 0 ? ph - 1 - i : i;
    SamplePixelRow(buffer, width, format, NearestSource(i, step_y, height), step_x, pw,
                   row.data());
    for (int j = 0; j < pw; ++j) SetPixel(to, j, y, row[static_cast<std::size_t>(j)]);
  }
  SelectObject(to, previous);
  DeleteDC(to);
}

}  // namespace

int FloatWindow::DrawBitmap(HBITMAP bitmap, BYTE upright) {
  HWND window = hwnd;
  if (!window) {
    ShowError(kDrawBeforeCreate);
    return 0;  // no window to draw into
  }
  Clear();
  picture_pending = false;
  if (!bitmap) return 0;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  const RECT client = ClientRectNow();
  const RECT fitted = AspectFit(Width(client), Height(client), info.bmWidth, info.bmHeight);
  HDC dc = GetDC(window);
  HBITMAP made = CreateCompatibleBitmap(dc, fitted.right, fitted.bottom);
  StretchInto(dc, made, fitted, bitmap, info, upright != 0);
  ReleaseDC(window, dc);
  StorePicture(made, fitted);
  return 1;
}

int FloatWindow::DrawPixels(const BYTE* buffer, int width, int height, int format) {
  HWND window = hwnd;
  if (!window) {
    ShowError(kDrawBeforeCreate);
    return 0;  // no window to draw into
  }
  Clear();
  if (!buffer) return -1;
  const RECT client = ClientRectNow();
  const RECT fitted = AspectFit(Width(client), Height(client), width, height);
  HDC dc = GetDC(window);
  HBITMAP made = CreateCompatibleBitmap(dc, fitted.right, fitted.bottom);
  SampleInto(dc, made, fitted, buffer, width, height, format);
  ReleaseDC(window, dc);
  StorePicture(made, fitted);
  return 1;
}

}  // namespace vellumark
