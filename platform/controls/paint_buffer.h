// Double-buffered painting for controls: BeginPaint, drawing into an off-screen bitmap of the
// client size, one BitBlt to the window and EndPaint, so that a half-drawn control is never
// presented (the display may copy a surface out at any moment).
#pragma once

#include "platform/types.h"
#include "platform/window/user.h"

namespace platform::controls {

// Paints one WM_PAINT. Draw into dc() in client coordinates; everything is copied at the end.
class PaintBuffer {
 public:
  explicit PaintBuffer(HWND hwnd);
  ~PaintBuffer();
  PaintBuffer(const PaintBuffer&) = delete;
  PaintBuffer& operator=(const PaintBuffer&) = delete;

  HDC dc() const { return memory_ ? memory_ : paint_.hdc; }
  const RECT& client() const { return client_; }
  // The part that needs painting; only it reaches the window.
  const RECT& update() const { return paint_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_{};
  RECT client_{};
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
};

// A memory context with `font` selected, for measuring text outside WM_PAINT.
class MeasureContext {
 public:
  explicit MeasureContext(HFONT font);
  ~MeasureContext();
  MeasureContext(const MeasureContext&) = delete;
  MeasureContext& operator=(const MeasureContext&) = delete;

  HDC dc() const { return dc_; }
  int Width(const char* text, int length) const;

 private:
  HDC dc_;
};

// The height of a text line in `font` (the font's cell height).
int LineHeight(HFONT font);

}  // namespace platform::controls
