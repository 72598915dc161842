// The clipboard's text as any program of the process reads it (the calls of the platform
// clipboard, as a paste does); nothing when the clipboard cannot be opened or holds no text.
#pragma once

#include <optional>
#include <string>

#include "platform/api.h"

namespace vellumark::testsupport {

inline std::optional<std::string> ClipboardText() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::string> text;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

}  // namespace vellumark::testsupport
