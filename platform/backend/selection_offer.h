// What the process offers on a desktop selection it owns, as the layer hands it to the display
// backend. The backend turns it into the formats other programs ask for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The desktop selections the layer takes part in: the clipboard (Copy and Paste) and the
// primary selection (select, then middle-click).
enum class Selection { Clipboard, Primary };

// Immutable once handed over: the backend may serve it from its own thread at any time.
struct SelectionOffer {
  std::optional<std::string> text;  // UTF-8
  std::vector<unsigned char> dib;   // a packed DIB (header, colours, pixels); empty when none
};

}  // namespace platform
