// What a message box holds and where: its buttons for a MB_ type, which one is the default,
// what Escape answers, and the pixel layout of text and buttons. Platform-free arithmetic.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform::dialogs {

struct MessageBoxButton {
  int id;
  const char* label;
};

// The buttons of the MB_ type in `type`, left to right; an unknown type gets OK alone.
std::vector<MessageBoxButton> MessageBoxButtons(UINT type);
// Index of the default button (MB_DEFBUTTON1..3), the first when the box has fewer buttons.
std::size_t MessageBoxDefaultIndex(UINT type, std::size_t button_count);
// What Escape and the close box answer: IDCANCEL where there is a Cancel button, IDOK for a
// box with OK alone, else 0 (the box stays until a button is pressed).
int MessageBoxEscapeAnswer(UINT type);

// Sizes in pixels, at 96 dpi by default.
struct MessageBoxMetrics {
  int margin = 12;         // around the text and below the buttons
  int text_to_buttons = 16;
  int button_width = 75;
  int button_height = 23;
  int button_gap = 6;
  int min_width = 140;
};

struct MessageBoxLayout {
  SIZE client{};
  RECT text{};
  std::vector<RECT> buttons;
};

// `text` is the wrapped text's size, `caption_width` what the title needs across; the buttons
// sit centred in a row under the text.
MessageBoxLayout LayOutMessageBox(SIZE text, int caption_width, std::size_t button_count,
                                  const MessageBoxMetrics& metrics = {});

}  // namespace platform::dialogs
