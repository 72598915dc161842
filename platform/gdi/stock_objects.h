// The process's stock objects: the brushes, pens and fonts of GetStockObject, the brushes of
// the system colours, and the 1 × 1 bitmap a new memory context starts with. Made on first use,
// never deleted.
#pragma once

#include "platform/gdi/device_context.h"

namespace platform::gdi {

// Empty selections for indices the platform does not define.
Selection StockSelection(int index);
Selection SysColorBrushSelection(int index);
Selection DefaultBitmapSelection();

}  // namespace platform::gdi
