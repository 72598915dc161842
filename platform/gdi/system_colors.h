// The system colours of the layer's classic light theme.
#pragma once

namespace platform::gdi {

// Indices 0 .. kSysColorCount - 1 are defined (COLOR_SCROLLBAR .. COLOR_INFOBK).
constexpr int kSysColorCount = 25;

}  // namespace platform::gdi
