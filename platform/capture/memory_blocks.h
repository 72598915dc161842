// What the clipboard needs to know about global memory blocks; not for code outside the layer.
#pragma once

#include "platform/types.h"

namespace platform::capture {

// True for a live block allocated with GMEM_MOVEABLE.
bool IsMovableBlock(HGLOBAL memory);

}  // namespace platform::capture
