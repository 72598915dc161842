// The text attributes of a context: colours and background mode.
#include <utility>

#include "platform/gdi/device_context.h"

using platform::gdi::Attributes;
using platform::gdi::FindDeviceContext;

COLORREF SetTextColor(HDC dc, COLORREF color) {
  auto context = FindDeviceContext(dc);
  if (!context) return CLR_INVALID;
  // The mask clears the top byte, so a colour stored here can never equal CLR_INVALID
  // (0xFFFFFFFF), the failure result. std::exchange stores the new colour and yields the old one,
  // which the caller gets back.
  return context->Change(
      [&](Attributes& a) { return std::exchange(a.text_color, color & 0x00FFFFFF); });
}

COLORREF GetTextColor(HDC dc) {
  auto context = FindDeviceContext(dc);
  return context ? context->GetAttributes().text_color : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  auto context = FindDeviceContext(dc);
  if (!context) return CLR_INVALID;
  return context->Change(
      [&](Attributes& a) { return std::exchange(a.bk_color, color & 0x00FFFFFF); });
}

COLORREF GetBkColor(HDC dc) {
  auto context = FindDeviceContext(dc);
  return context ? context->GetAttributes().bk_color : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  // TRANSPARENT is 1 and OPAQUE is 2, so 0 is free to mean failure. A rejected mode leaves the
  // context as it was.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  auto context = FindDeviceContext(dc);
  if (!context) return 0;
  // Hands back the previous mode, so a caller can restore it later.
  return context->Change([&](Attributes& a) { return std::exchange(a.bk_mode, mode); });
}

int GetBkMode(HDC dc) {
  auto context = FindDeviceContext(dc);
  return context ? context->GetAttributes().bk_mode : 0;
}
