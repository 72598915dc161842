// CVFWCapture's grabs: the frame buffer, one frame into it through the frame callback, and the
// frame as RGB or gray, straight from the frame buffer for uncompressed frames or through the
// clipboard, where the capture window puts any other frame decoded as a DIB.
//
// The converters trust the sizes they are given, so every path first checks that what a header
// claims (header, colour table and rows) lies inside the bytes it holds: the frame buffer's
// capacity, or the clipboard block's size. A frame that claims more gives no image.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "capture/clipboard_dib.h"
#include "capture/dib_rows.h"
#include "capture/dib_to_rgb.h"
#include "capture/frame_sizes.h"
#include "capture/vfw_capture.h"

namespace vellumark {
namespace {

// The room GrabRGB keeps in its frame buffer: what a grab needs, and for uncompressed frames at
// least the rows padded to 4 bytes that the converters read, which the size that a format with
// biSizeImage 0 gives leaves out.
DWORD FrameRoom(DWORD needed, const BITMAPINFOHEADER& format) {
  if (format.biCompression != BI_RGB || format.biHeight <= 0) return needed;
  const std::uint64_t stride = LayoutOfDib(format.biWidth, format.biBitCount, 0, 0).stride;
  const std::uint64_t padded =
      FrameHeaderSize(format) + stride * static_cast<std::uint64_t>(format.biHeight);
  if (padded > UINT32_MAX) return needed;
  return std::max<DWORD>(needed, static_cast<DWORD>(padded));
}

}  // namespace

BOOL CVFWCapture::AllocFrameBuffer(BYTE** buffer, DWORD* size) {
  ClearError();
  // With no driver selected the format is all zero and nothing is needed, although the header
  // size alone would count 40 bytes for a biSize of 0.
  const BITMAPINFOHEADER none{};
  const bool selected = std::memcmp(&video_format, &none, sizeof(none)) != 0;
  const DWORD needed =
      selected ? FrameImageSize(video_format) + FrameHeaderSize(video_format) : 0;
  if (needed != 0 && buffer) {
    // Zeroed, so that bytes a short frame leaves unwritten are never read uninitialised.
    *buffer = new (std::nothrow) BYTE[needed]();
    if (*buffer) std::memcpy(*buffer, &video_format, std::min<DWORD>(needed, sizeof(video_format)));
  }
  if (size) *size = needed;
  return needed != 0 ? TRUE : FALSE;
}

BOOL CVFWCapture::GrabFrame(BYTE** buffer, DWORD capacity, DWORD* size) {
  ClearError();
  DWORD needed = 0;
  if (buffer && !*buffer) {
    AllocFrameBuffer(buffer, &needed);
    capacity = needed;
  } else {
    AllocFrameBuffer(nullptr, &needed);
  }
  if (!buffer || !*buffer || needed == 0) {
    FailWithOne();
    return 0;
  }
  if (size) *size = needed;
  grab_target = *buffer;
  grab_target_size = capacity;
  const LRESULT result = Send(WM_CAP_GRAB_FRAME);
  grab_target = nullptr;
  grab_target_size = 0;
  if (result) return static_cast<BOOL>(result);
  if (size) *size = 0;
  FailWithOne();
  return 0;
}

LRESULT OnCaptureFrame(HWND window, LPVIDEOHDR header) {
  if (!IsWindow(window)) return FALSE;
  auto* object = reinterpret_cast<CVFWCapture*>(SendMessageA(window, WM_CAP_GET_USER_DATA, 0, 0));
  if (!object || !object->capture_hwnd) return FALSE;
  if (!object->grab_target) return TRUE;
  const DWORD room = object->grab_target_size;
  // A caller's buffer smaller than a header gets as much of it as fits.
  std::memcpy(object->grab_target, &object->video_format,
              std::min<DWORD>(room, sizeof(object->video_format)));
  const DWORD header_size = FrameHeaderSize(object->video_format);
  if (!header || !header->lpData || room < header_size) return TRUE;
  const DWORD copied = std::min(header->dwBytesUsed, room - header_size);
  std::memcpy(object->grab_target + header_size, header->lpData, copied);
  return TRUE;
}

bool CVFWCapture::SizeRgb(LONG width, LONG height) {
  const std::int64_t bytes = std::int64_t{width} * height * 3;
  // No image of negative or no size can be held, nor one that rgb_size cannot count.
  if (width <= 0 || height <= 0 || bytes > INT32_MAX) return false;
  if (rgb_size == bytes && rgb) return true;
  std::free(rgb);
  rgb_size = 0;
  rgb = static_cast<BYTE*>(std::malloc(static_cast<std::size_t>(bytes)));
  if (!rgb) return false;
  rgb_size = static_cast<std::int32_t>(bytes);
  return true;
}

bool CVFWCapture::ConvertFrame(int planar, LONG* width, LONG* height) {
  if (frame_capacity < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, frame, sizeof(h));
  // The grab put the pixels after FrameHeaderSize bytes, which leave room for a colour table
  // that a grab does not fill: palettized frames take theirs from the driver's format.
  const std::uint64_t pixel_offset = FrameHeaderSize(h);
  const std::uint64_t stride = LayoutOfDib(h.biWidth, h.biBitCount, 0, 0).stride;
  if (!PixelsFitIn(frame_capacity, pixel_offset, stride, h.biHeight)) return false;
  // Black wherever the driver's format supplies no entry.
  RGBQUAD table[256] = {};
  if (h.biBitCount <= 8) {
    BYTE format[sizeof(BITMAPINFOHEADER) + sizeof(table)];
    const LRESULT total = Send(WM_CAP_GET_VIDEOFORMAT, sizeof(format),
                               reinterpret_cast<LPARAM>(format));
    const std::uint64_t returned = std::min<std::uint64_t>(std::max<LRESULT>(total, 0), sizeof(format));
    if (returned > sizeof(BITMAPINFOHEADER)) {
      LoadColourTable(format + sizeof(BITMAPINFOHEADER),
                      (returned - sizeof(BITMAPINFOHEADER)) / sizeof(RGBQUAD), table);
    }
  }
  if (!SizeRgb(h.biWidth, h.biHeight)) return false;
  ConvertDibPixels(frame + pixel_offset, stride, h.biWidth, h.biHeight, h.biBitCount,
                   table, rgb, planar ? RgbLayout::Planar : RgbLayout::Interleaved);
  *width = h.biWidth;
  *height = h.biHeight;
  return true;
}

bool CVFWCapture::ConvertClipboardDib(int planar, LONG* width, LONG* height) {
  // The copy may fail (the clipboard is busy elsewhere): then the clipboard holds some earlier
  // picture, which must not pass for this frame.
  if (!Send(WM_CAP_EDIT_COPY)) return false;
  if (OpenClipboard(nullptr) != 1) return false;
  HANDLE block = IsClipboardFormatAvailable(CF_DIB) ? GetClipboardData(CF_DIB) : nullptr;
  const BYTE* bytes = block ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    CloseClipboard();
    return false;
  }
  const std::size_t size = GlobalSize(block);
  EnterCriticalSection(&grab_lock);
  ClipboardDibFields dib;
  bool converted = ReadClipboardDibFields(bytes, size, &dib) && DibFitsIn(size, dib) &&
                   SizeRgb(dib.width, dib.height);
  if (converted) {
    (planar ? DibToPlanarRGB : DibToInterleavedRGB)(bytes, dib.width, dib.height, dib.depth,
                                                    dib.colour_count, dib.header_size, rgb);
    *width = dib.width;
    *height = dib.height;
  }
  GlobalUnlock(block);
  CloseClipboard();
  LeaveCriticalSection(&grab_lock);
  return converted;
}

BYTE* CVFWCapture::GrabRGB(int* height, int* width, int planar) {
  InitGrabLock();
  ClearError();
  DWORD needed = 0;
  AllocFrameBuffer(nullptr, &needed);
  // The frame buffer keeps its size from grab to grab, and is made again only for a format
  // that needs more room.
  const DWORD room = FrameRoom(needed, video_format);
  if (frame && room > frame_capacity) ReleaseFrame();
  if (!frame && room != 0) {
    frame = new (std::nothrow) BYTE[room]();
    if (frame) {
      std::memcpy(frame, &video_format, std::min<DWORD>(room, sizeof(video_format)));
      frame_capacity = room;
    }
  }
  const BOOL grabbed = GrabFrame(&frame, frame_capacity, &frame_size);
  // Had the allocation above failed, GrabFrame made one of the size it needed.
  if (frame && frame_capacity == 0) frame_capacity = needed;
  bool converted = false;
  LONG w = 0;
  LONG h = 0;
  if (grabbed) {
    BITMAPINFOHEADER header{};
    if (frame_capacity >= sizeof(header)) std::memcpy(&header, frame, sizeof(header));
    converted = header.biCompression == BI_RGB ? ConvertFrame(planar, &w, &h)
                                               : ConvertClipboardDib(planar, &w, &h);
  }
  if (converted) {
    if (height) *height = h;
    if (width) *width = w;
  } else {
    FailWithOne();
  }
  // A grab stops the preview, whatever came of it.
  if (attached) Send(WM_CAP_SET_PREVIEW, TRUE);
  return converted ? rgb : nullptr;
}

BYTE* CVFWCapture::GrabGray(int* height, int* width) {
  int h = 0;
  int w = 0;
  if (!GrabRGB(&h, &w, 0)) return nullptr;
  // In place: each pixel is read before its bytes are written over.
  RgbToGray(rgb, rgb, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (height) *height = h;
  if (width) *width = w;
  return rgb;
}

}  // namespace vellumark
