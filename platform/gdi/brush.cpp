/*
 * Resolves brush handles, which are either entries in the object table or small integers naming
 * system colours, and creates solid brushes.
 */
#include "platform/gdi/brush.h"

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/system_colors.h"

namespace platform::gdi {

bool IsSysColorBrushValue(const void* handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  // Zero is left out, so a null handle falls through to the table lookup in ResolveBrush, while
  // value 1 stands for colour index 0.
  return value >= 1 && value <= static_cast<std::uintptr_t>(kSysColorCount);
}

std::shared_ptr<Brush> ResolveBrush(HBRUSH brush) {
  if (IsSysColorBrushValue(brush)) {
    const int index = static_cast<int>(reinterpret_cast<std::uintptr_t>(brush)) - 1;
    return std::static_pointer_cast<Brush>(SysColorBrushSelection(index).object);
  }
  return ObjectTable::Get().Find<Brush>(brush);
}

}  // namespace platform::gdi

HBRUSH CreateSolidBrush(COLORREF color) {
  using platform::gdi::Brush;
  return static_cast<HBRUSH>(platform::gdi::ObjectTable::Get().Add(
      std::make_shared<Brush>(Brush::Style::Solid, color & 0x00FFFFFF)));
}
