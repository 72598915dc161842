// The capture window's driver messages: connecting and disconnecting a driver, its
// capabilities, its video format, and the format dialog.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/capture/capture_drivers.h"
#include "platform/capture/capture_window.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"

namespace platform::capture {

void RefreshFormat(CaptureWindow& w) {
  if (!w.driver) return;
  const unsigned generation = w.driver->FormatGeneration();
  if (generation == w.format_generation) return;
  w.format = w.driver->Format();
  w.format_generation = generation;
  // The frame buffer no longer matches the format.
  w.has_frame = false;
}

LRESULT OnConnect(CaptureWindow& w, WPARAM index) {
  // Connecting replaces whatever driver was connected before.
  OnDisconnect(w);
  std::shared_ptr<DriverSlot> slot = index < static_cast<WPARAM>(kDriverSlots) ? DriverAt(static_cast<int>(index)) : nullptr;
  if (!slot) {
    ReportError(w, {IDS_CAP_DRIVER_ERROR,
                    "No capture driver is installed at index " + std::to_string(index)});
    return FALSE;
  }
  const DriverResult result = slot->Connect();
  if (!result.ok()) {
    ReportError(w, result);
    return FALSE;
  }
  w.driver = std::move(slot);
  w.driver_index = static_cast<int>(index);
  w.format = w.driver->Format();
  w.format_generation = w.driver->FormatGeneration();
  w.connected_at = GetTickCount();
  w.has_frame = false;
  InvalidateRect(w.hwnd, nullptr, FALSE);
  return TRUE;
}

LRESULT OnDisconnect(CaptureWindow& w) {
  if (!w.driver) return FALSE;
  StopPreview(w);
  w.driver->Disconnect();
  w.driver.reset();
  w.driver_index = -1;
  w.format = FrameFormat{};
  w.has_frame = false;
  if (!w.destroyed) InvalidateRect(w.hwnd, nullptr, FALSE);
  return TRUE;
}

LRESULT OnGetCaps(CaptureWindow& w, WPARAM size, LPARAM lparam) {
  if (!w.driver || !lparam) return FALSE;
  CAPDRIVERCAPS caps{};
  caps.wDeviceIndex = static_cast<UINT>(w.driver_index);
  caps.fHasDlgVideoFormat = TRUE;  // the layer's own dialog, for every driver
  caps.fCaptureInitialized = TRUE;
  std::memcpy(reinterpret_cast<void*>(lparam), &caps, std::min<WPARAM>(size, sizeof(caps)));
  return TRUE;
}

LRESULT OnGetVideoFormat(CaptureWindow& w, WPARAM size, LPARAM lparam) {
  if (!w.driver) return 0;
  RefreshFormat(w);
  // The header, then the colour table right after its 40 bytes.
  const std::size_t table_bytes = w.format.colours.size() * sizeof(RGBQUAD);
  const std::size_t total = sizeof(BITMAPINFOHEADER) + table_bytes;
  if (lparam) {
    BYTE* out = reinterpret_cast<BYTE*>(lparam);
    const std::size_t room = std::min<std::size_t>(size, total);
    const std::size_t header = std::min(room, sizeof(BITMAPINFOHEADER));
    std::memcpy(out, &w.format.header, header);
    if (room > header) std::memcpy(out + header, w.format.colours.data(), room - header);
  }
  return static_cast<LRESULT>(total);
}

LRESULT OnSetVideoFormat(CaptureWindow& w, WPARAM size, LPARAM lparam) {
  if (!w.driver || !lparam || size < sizeof(BITMAPINFOHEADER)) return FALSE;
  BITMAPINFOHEADER asked;
  std::memcpy(&asked, reinterpret_cast<const void*>(lparam), sizeof(asked));
  if (asked.biWidth <= 0 || asked.biHeight == 0) return FALSE;
  StopPreview(w);
  const DriverResult result = w.driver->SetFrameSize({asked.biWidth, std::abs(asked.biHeight)});
  RefreshFormat(w);
  if (!result.ok()) {
    ReportError(w, result);
    return FALSE;
  }
  const BITMAPINFOHEADER& now = w.format.header;
  InvalidateRect(w.hwnd, nullptr, FALSE);
  return now.biWidth == asked.biWidth && std::abs(now.biHeight) == std::abs(asked.biHeight) &&
                 now.biCompression == asked.biCompression && now.biBitCount == asked.biBitCount
             ? TRUE
             : FALSE;
}

LRESULT OnFormatDialog(CaptureWindow& w) {
  if (!w.driver) return FALSE;
  RefreshFormat(w);
  const std::shared_ptr<DriverSlot> driver = w.driver;
  const FrameSize current{w.format.header.biWidth, std::abs(w.format.header.biHeight)};
  FrameSize chosen;
  // A hidden capture window (the usual 1 × 1 popup) would pull the dialog to the screen's
  // corner: the dialog is then centred on the screen instead.
  HWND owner = IsWindowVisible(w.hwnd) ? w.hwnd : nullptr;
  if (!RunFormatDialog(owner, driver->FrameSizes(), current, &chosen)) return TRUE;
  // The dialog ran a message loop: the window may have been disconnected or destroyed.
  if (w.destroyed || w.driver != driver) return FALSE;
  if (chosen == current) return TRUE;
  const DriverResult result = driver->SetFrameSize(chosen);
  RefreshFormat(w);
  if (!result.ok()) {
    ReportError(w, result);
    return FALSE;
  }
  InvalidateRect(w.hwnd, nullptr, FALSE);
  return TRUE;
}

}  // namespace platform::capture
