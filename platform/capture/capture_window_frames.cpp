// The capture window's frames: grabbing one, the preview that takes a frame at every tick of a
// timer on the window's thread, the frame callback that sees both, and drawing the frame buffer
// into the window at the video's own size (the rest of the window stays black).
#include <algorithm>
#include <cstring>

#include "platform/capture/capture_window.h"
#include "platform/capture/frame_decode.h"
#include "platform/gdi/gdi.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"

namespace platform::capture {
namespace {

void CallFrameCallback(CaptureWindow& w) {
  if (!w.on_frame || w.destroyed || !w.has_frame) return;
  VIDEOHDR header{};
  header.lpData = w.frame.data();
  header.dwBufferLength = static_cast<DWORD>(w.frame.size());
  header.dwBytesUsed = static_cast<DWORD>(w.frame.size());
  header.dwTimeCaptured = GetTickCount() - w.connected_at;
  header.dwFlags = VHDR_DONE | VHDR_KEYFRAME;
  w.on_frame(w.hwnd, &header);
}

// A top-down 32-bit bitmap of the picture's size, kept from one frame to the next.
bool PreparePicture(CaptureWindow& w, int width, int height) {
  if (w.picture && w.picture_width == width && w.picture_height == height) return true;
  ReleasePicture(w);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  w.picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &w.picture_bits, nullptr, 0);
  if (!w.picture) return false;
  w.picture_width = width;
  w.picture_height = height;
  return true;
}

void FillBlack(HDC dc, const RECT& rect) {
  if (rect.right > rect.left && rect.bottom > rect.top) {
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

void DrawFrame(CaptureWindow& w, HDC dc) {
  RECT client;
  GetClientRect(w.hwnd, &client);
  const PictureSize size = w.has_frame ? DecodableSize(w.format) : PictureSize{};
  if (!size || !PreparePicture(w, size.width, size.height)) {
    FillBlack(dc, client);
    return;
  }
  w.decoded_row.resize(static_cast<std::size_t>(size.width) * 3);
  auto* pixels = static_cast<BYTE*>(w.picture_bits);
  for (int y = 0; y < size.height; ++y) {
    DecodeFrameRow(w.format, w.frame.data(), w.frame.size(), y, w.decoded_row.data());
    BYTE* out = pixels + static_cast<std::size_t>(y) * size.width * 4;
    const BYTE* in = w.decoded_row.data();
    for (int x = 0; x < size.width; ++x, out += 4, in += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 0;
    }
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, w.picture);
  BitBlt(dc, 0, 0, size.width, size.height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  FillBlack(dc, RECT{size.width, 0, client.right, client.bottom});
  FillBlack(dc, RECT{0, size.height, std::min<LONG>(size.width, client.right), client.bottom});
}

void DrawNow(CaptureWindow& w) {
  if (w.destroyed || !IsWindowVisible(w.hwnd)) return;
  HDC dc = GetDC(w.hwnd);
  if (!dc) return;
  DrawFrame(w, dc);
  ReleaseDC(w.hwnd, dc);
}

}  // namespace

void ReleasePicture(CaptureWindow& w) {
  if (w.picture) DeleteObject(w.picture);
  w.picture = nullptr;
  w.picture_bits = nullptr;
  w.picture_width = w.picture_height = 0;
}

DriverResult CaptureIntoBuffer(CaptureWindow& w) {
  DriverResult result = w.driver->CaptureFrame(w.frame);
  if (!result.ok()) return result;
  RefreshFormat(w);
  w.has_frame = true;
  return result;
}

void StopPreview(CaptureWindow& w) {
  if (!w.previewing) return;
  w.previewing = false;
  if (!w.destroyed) KillTimer(w.hwnd, kPreviewTimer);
}

LRESULT OnSetPreview(CaptureWindow& w, bool on) {
  if (!on) {
    StopPreview(w);
    return TRUE;
  }
  if (!w.driver) return FALSE;
  w.previewing = true;
  return SetTimer(w.hwnd, kPreviewTimer, w.preview_rate_ms, nullptr) != 0 ? TRUE : FALSE;
}

LRESULT OnSetPreviewRate(CaptureWindow& w, UINT rate_ms) {
  w.preview_rate_ms = std::max(1u, rate_ms);
  // A running preview keeps going at the new rate.
  if (w.previewing) SetTimer(w.hwnd, kPreviewTimer, w.preview_rate_ms, nullptr);
  return TRUE;
}

LRESULT OnGrabFrame(CaptureWindow& w) {
  if (!w.driver) return FALSE;
  // As on the platform, a grab ends the preview.
  StopPreview(w);
  ReportStatus(w, IDS_CAP_BEGIN, "Grabbing a frame");
  if (w.destroyed || !w.driver) return FALSE;
  const DriverResult result = CaptureIntoBuffer(w);
  if (!result.ok()) {
    ReportError(w, result);
    ReportStatus(w, IDS_CAP_END, "No frame was grabbed");
    return FALSE;
  }
  DrawNow(w);
  CallFrameCallback(w);
  ReportStatus(w, IDS_CAP_END, "Frame grabbed");
  return TRUE;
}

void OnPreviewTimer(CaptureWindow& w) {
  if (!w.previewing || !w.driver) return;
  const DriverResult result = CaptureIntoBuffer(w);
  if (!result.ok()) {
    // Said once: the preview stops rather than repeat the same error at every tick.
    StopPreview(w);
    ReportError(w, result);
    return;
  }
  DrawNow(w);
  CallFrameCallback(w);
}

void OnPaint(CaptureWindow& w) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(w.hwnd, &paint);
  if (dc) DrawFrame(w, dc);
  EndPaint(w.hwnd, &paint);
}

}  // namespace platform::capture
