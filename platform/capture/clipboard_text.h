// Line ends at the clipboard's border: CF_TEXT ends its lines with CR LF, as the platform
// documents, while the desktop's text selections end them with LF alone.
#pragma once

#include <string>
#include <string_view>

namespace platform::capture {

// CR LF pairs become LF; a CR on its own stays.
std::string DesktopLineEnds(std::string_view clipboard_text);

// Each LF not already after a CR becomes CR LF.
std::string ClipboardLineEnds(std::string_view desktop_text);

}  // namespace platform::capture
