// Starting the x11 display backend: real windows on an X server (also XWayland). Nothing here
// includes X11 headers; the backend's Xlib code stays in platform/backend/x11_*.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Opens the X display (`DISPLAY`), starts the display thread and makes the x11 backend the one
// the layer uses. Call it before creating windows. `display_name` (optional) receives the name
// of the display tried, for a message such as "cannot open display :0"; `problem` (optional)
// says what failed: "cannot open display", or why an open display cannot show our pixels.
// Returns false on failure; the backend in use then stays as it was. Calling it again once it
// succeeded does nothing and returns true.
bool StartX11Backend(std::string* display_name = nullptr, std::string* problem = nullptr);

// How many times the x11 backend has pushed pixels to the X server since it started, over all
// windows (0 when it is not running). For benchmarks and diagnostics.
std::uint64_t X11PresentCount();

}  // namespace platform
