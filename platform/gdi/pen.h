// Pens: what lines and rectangle outlines are drawn with.
#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/types.h"

namespace platform::gdi {

// A pen's style (PS_SOLID, PS_DOT, PS_NULL), width in pixels and colour.
class Pen : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Pen;

  Pen(int style, int width, COLORREF color)
      : GdiObject(kKind), style_(style), width_(width), color_(color) {}

  int Style() const { return style_; }
  int Width() const { return width_; }
  COLORREF Color() const { return color_; }

 private:
  int style_;
  int width_;
  COLORREF color_;
};

}  // namespace platform::gdi
