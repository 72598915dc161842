#include "platform/backend/headless_backend.h"

#include "platform/window/messages.h"
#include "platform/window/scale.h"

namespace platform {

RECT HeadlessBackend::FrameExtents(HWND, DWORD style, DWORD ex_style) {
  if (style & WS_CHILD) return {0, 0, 0, 0};
  const int border = Scaled(kBorder);
  if ((style & WS_CAPTION) == WS_CAPTION) return {border, border + Scaled(kCaption), border, border};
  if ((style & (WS_THICKFRAME | WS_DLGFRAME)) || (ex_style & WS_EX_DLGMODALFRAME)) {
    return {border, border, border, border};
  }
  const int line = Scaled(1);
  if (style & WS_BORDER) return {line, line, line, line};
  return {0, 0, 0, 0};
}

}  // namespace platform
