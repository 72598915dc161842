#include "platform/dialogs/message_box_layout.h"

#include <algorithm>

#include "platform/window/messages.h"

namespace platform::dialogs {

std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

std::size_t MessageBoxDefaultIndex(UINT type, std::size_t button_count) {
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  return index < button_count ? index : 0;
}

int MessageBoxEscapeAnswer(UINT type) {
  const std::vector<MessageBoxButton> buttons = MessageBoxButtons(type);
  for (const MessageBoxButton& button : buttons) {
    if (button.id == IDCANCEL) return IDCANCEL;
  }
  return buttons.size() == 1 && buttons[0].id == IDOK ? IDOK : 0;
}

MessageBoxLayout LayOutMessageBox(SIZE text, int caption_width, std::size_t button_count,
                                  const MessageBoxMetrics& m) {
  const int count = static_cast<int>(button_count);
  const int row_width = count * m.button_width + std::max(0, count - 1) * m.button_gap;
  MessageBoxLayout layout;
  layout.client.cx = std::max({static_cast<int>(text.cx) + 2 * m.margin, row_width + 2 * m.margin,
                               caption_width, m.min_width});
  layout.text = {m.margin, m.margin, m.margin + text.cx, m.margin + text.cy};
  const int row_top = layout.text.bottom + m.text_to_buttons;
  int left = (layout.client.cx - row_width) / 2;
  for (int i = 0; i < count; ++i) {
    layout.buttons.push_back({left, row_top, left + m.button_width, row_top + m.button_height});
    left += m.button_width + m.button_gap;
  }
  layout.client.cy = row_top + m.button_height + m.margin;
  return layout;
}

}  // namespace platform::dialogs
