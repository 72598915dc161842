/*
 * Gives controls a bitmap to paint into and a context to measure text with, each released by its
 * destructor. PaintBuffer opens the paint when constructed and copies the bitmap out when
 * destroyed, so all drawing has to happen within the object's scope.
 */
#include "platform/controls/paint_buffer.h"

#include "platform/controls/notify.h"
#include "platform/gdi/gdi.h"
#include "platform/window/scale.h"

namespace platform::controls {

PaintBuffer::PaintBuffer(HWND hwnd) : hwnd_(hwnd) {
  BeginPaint(hwnd, &paint_);
  GetClientRect(hwnd, &client_);
  const int width = client_.right - client_.left;
  const int height = client_.bottom - client_.top;
  if (!paint_.hdc || width <= 0 || height <= 0) return;
  memory_ = CreateCompatibleDC(paint_.hdc);
  bitmap_ = CreateCompatibleBitmap(paint_.hdc, width, height);
  // Both are kept or neither, so memory_ alone tells dc() and the destructor whether there is a
  // buffer; without one, drawing goes straight to the window's context.
  if (!memory_ || !bitmap_) {
    if (memory_) DeleteDC(memory_);
    if (bitmap_) DeleteObject(bitmap_);
    memory_ = nullptr;
    bitmap_ = nullptr;
    return;
  }
  old_bitmap_ = SelectObject(memory_, bitmap_);
}

PaintBuffer::~PaintBuffer() {
  if (memory_) {
    BitBlt(paint_.hdc, 0, 0, client_.right, client_.bottom, memory_, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(memory_, old_bitmap_);
    DeleteDC(memory_);
    DeleteObject(bitmap_);
  }
  EndPaint(hwnd_, &paint_);
}

MeasureContext::MeasureContext(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
  if (dc_) SelectObject(dc_, FontOrDefault(font));
}

MeasureContext::~MeasureContext() {
  if (dc_) DeleteDC(dc_);
}

int MeasureContext::Width(const char* text, int length) const {
  SIZE size{0, 0};
  if (dc_ && length > 0) GetTextExtentPoint32A(dc_, text, length, &size);
  return size.cx;
}

int LineHeight(HFONT font) {
  MeasureContext measure(font);
  TEXTMETRICA metrics{};
  if (!measure.dc() || !GetTextMetricsA(measure.dc(), &metrics)) return Scaled(13);
  return metrics.tmHeight;
}

}  // namespace platform::controls
