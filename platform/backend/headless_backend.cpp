#include "platform/backend/headless_backend.h"

#include "platform/window/messages.h"

namespace platform {

RECT HeadlessBackend::FrameExtents(HWND, DWORD style, DWORD ex_style) {
  if (style & WS_CHILD) return {0, 0, 0, 0};
  if ((style & WS_CAPTION) == WS_CAPTION) return {kBorder, kBorder + kCaption, kBorder, kBorder};
  if ((style & (WS_THICKFRAME | WS_DLGFRAME)) || (ex_style & WS_EX_DLGMODALFRAME)) {
    return {kBorder, kBorder, kBorder, kBorder};
  }
  if (style & WS_BORDER) return {1, 1, 1, 1};
  return {0, 0, 0, 0};
}

}  // namespace platform
