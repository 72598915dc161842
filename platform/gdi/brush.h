// Brushes: solid colours (own, stock and system-colour brushes) and the null brush.
#pragma once

#include <memory>

#include "platform/gdi/gdi_object.h"
#include "platform/types.h"

namespace platform::gdi {

// What an area fill paints with.
class Brush : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Brush;
  enum class Style { Solid, Null };

  Brush(Style style, COLORREF color) : GdiObject(kKind), style_(style), color_(color) {}

  Style BrushStyle() const { return style_; }
  COLORREF Color() const { return color_; }

 private:
  Style style_;
  COLORREF color_;
};

// The brush a handle stands for, including the platform's brush values "system colour index
// + 1"; nullptr when it names none.
std::shared_ptr<Brush> ResolveBrush(HBRUSH brush);

// True for the small integers that stand for system colour brushes.
bool IsSysColorBrushValue(const void* handle);

}  // namespace platform::gdi
