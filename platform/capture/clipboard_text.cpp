/*
 * Both conversions are single passes that copy every other byte unchanged.
 */
#include "platform/capture/clipboard_text.h"

namespace platform::capture {

std::string DesktopLineEnds(std::string_view clipboard_text) {
  std::string out;
  out.reserve(clipboard_text.size());
  for (std::size_t i = 0; i < clipboard_text.size(); ++i) {
    // Only the CR directly before an LF goes: "\r\r\n" becomes "\r\n".
    if (clipboard_text[i] == '\r' && i + 1 < clipboard_text.size() &&
        clipboard_text[i + 1] == '\n') {
      continue;
    }
    out += clipboard_text[i];
  }
  return out;
}

std::string ClipboardLineEnds(std::string_view desktop_text) {
  std::string out;
  out.reserve(desktop_text.size() + desktop_text.size() / 32);
  for (std::size_t i = 0; i < desktop_text.size(); ++i) {
    // Looks back at the input, not at `out`, so existing CR LF pairs are not doubled.
    if (desktop_text[i] == '\n' && (i == 0 || desktop_text[i - 1] != '\r')) out += '\r';
    out += desktop_text[i];
  }
  return out;
}

}  // namespace platform::capture
