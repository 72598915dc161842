// WM_CAP_EDIT_COPY: the frame buffer, whatever the driver's encoding, decoded into a 24-bit
// bottom-up DIB in a movable global memory block and put on the clipboard as CF_DIB.
#include <cstring>

#include "platform/capture/capture_window.h"
#include "platform/capture/clipboard.h"
#include "platform/capture/frame_decode.h"

namespace platform::capture {
namespace {

// The DIB of the frame buffer in a new block, or nullptr when memory runs out.
HGLOBAL MakeDib(const CaptureWindow& w, PictureSize size) {
  const std::size_t stride = (static_cast<std::size_t>(size.width) * 3 + 3) & ~std::size_t{3};
  const std::size_t image = stride * static_cast<std::size_t>(size.height);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + image);
  if (!block) return nullptr;
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = size.width;
  header.biHeight = size.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(image);
  std::memcpy(bytes, &header, sizeof(header));
  BYTE* pixels = bytes + sizeof(header);
  const std::size_t used = static_cast<std::size_t>(size.width) * 3;
  for (int y = 0; y < size.height; ++y) {
    BYTE* row = pixels + static_cast<std::size_t>(size.height - 1 - y) * stride;
    DecodeFrameRow(w.format, w.frame.data(), w.frame.size(), y, row);
    std::memset(row + used, 0, stride - used);
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace

LRESULT OnEditCopy(CaptureWindow& w) {
  if (!w.driver) return FALSE;
  if (!w.has_frame) {
    // Nothing was grabbed or previewed yet: the copy takes a fresh frame.
    const DriverResult result = CaptureIntoBuffer(w);
    if (!result.ok()) {
      ReportError(w, result);
      return FALSE;
    }
  }
  const PictureSize size = DecodableSize(w.format);
  if (!size) {
    ReportError(w, {IDS_CAP_DRIVER_ERROR, "The frame's format cannot be copied as a picture"});
    return FALSE;
  }
  HGLOBAL block = MakeDib(w, size);
  if (!block) {
    ReportError(w, {IDS_CAP_OUTOFMEM, "Not enough memory to copy the frame"});
    return FALSE;
  }
  if (!OpenClipboard(w.hwnd)) {
    GlobalFree(block);
    ReportError(w, {IDS_CAP_DRIVER_ERROR, "The clipboard is in use by another program"});
    return FALSE;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_DIB, block) != nullptr;
  CloseClipboard();
  if (!placed) GlobalFree(block);
  return placed ? TRUE : FALSE;
}

}  // namespace platform::capture
