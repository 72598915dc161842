#include "platform/gdi/pen.h"

#include <memory>

#include "platform/gdi/gdi.h"

// Widths below one draw one pixel wide, as the platform's cosmetic pens do; a dotted pen is
// always one pixel wide.
HPEN CreatePen(int style, int width, COLORREF color) {
  using platform::gdi::Pen;
  if (style != PS_SOLID && style != PS_DOT && style != PS_NULL) return nullptr;
  if (width < 1 || style == PS_DOT) width = 1;
  return static_cast<HPEN>(platform::gdi::ObjectTable::Get().Add(
      std::make_shared<Pen>(style, width, color & 0x00FFFFFF)));
}
