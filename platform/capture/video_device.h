// The few calls the V4L2 driver makes on a video device node, in our own terms, so that the
// driver's logic can be exercised against a scripted device. The real device (libv4l2_device.cpp)
// goes through libv4l2 without its conversion, so it delivers the device's own pixel formats,
// and takes frames from streaming buffers. Errors are errno numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/capture_driver.h"
#include "platform/types.h"

namespace platform::capture {

// Four-character pixel format codes as V4L2 numbers them (first character in the low byte).
constexpr std::uint32_t PixelCode(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}
constexpr std::uint32_t kPixelYuyv = PixelCode('Y', 'U', 'Y', 'V');
constexpr std::uint32_t kPixelUyvy = PixelCode('U', 'Y', 'V', 'Y');
constexpr std::uint32_t kPixelBgr24 = PixelCode('B', 'G', 'R', '3');
constexpr std::uint32_t kPixelRgb24 = PixelCode('R', 'G', 'B', '3');
constexpr std::uint32_t kPixelMjpeg = PixelCode('M', 'J', 'P', 'G');
constexpr std::uint32_t kPixelJpeg = PixelCode('J', 'P', 'E', 'G');

// What a node says it is (its own capabilities, not those of the whole device).
struct VideoCapabilities {
  std::string card;    // "HD Webcam C270"
  std::string driver;  // "uvcvideo"
  std::uint32_t version = 0;  // kernel version, (major << 16) | (minor << 8) | patch
  bool video_capture = false;   // single-planar video capture
  bool video_output = false;
  bool memory_to_memory = false;
  bool metadata_capture = false;
};

// The format a device sends: pixel code, size and layout.
struct PixelFormat {
  std::uint32_t code = 0;
  int width = 0;
  int height = 0;
  std::uint32_t bytes_per_line = 0;
  std::uint32_t size_image = 0;  // the largest frame in bytes
};

class VideoDevice {
 public:
  virtual ~VideoDevice() = default;

  virtual int Open() = 0;
  virtual void Close() = 0;
  virtual int QueryCapabilities(VideoCapabilities* out) = 0;
  // The device's own pixel codes, in its order.
  virtual std::vector<std::uint32_t> PixelCodes() = 0;
  virtual std::vector<FrameSize> FrameSizes(std::uint32_t code) = 0;
  virtual int GetFormat(PixelFormat* out) = 0;
  // Asks for a format; the device may adjust it, and `format` then holds what it chose.
  virtual int SetFormat(PixelFormat* format) = 0;
  // Waits at most `timeout_ms` for a frame and reads the newest one waiting; the bytes read,
  // or -errno (-ETIMEDOUT when none came, -ENODEV once the device was unplugged, -EBUSY when
  // another program streams from it).
  virtual long ReadFrame(BYTE* buffer, std::size_t size, int timeout_ms) = 0;
  // A descriptor through which libv4lconvert may look up the camera's quirks; -1 for none.
  virtual int NativeDescriptor() const { return -1; }
};

// The device node at `path` through libv4l2.
std::unique_ptr<VideoDevice> OpenSystemVideoDevice(const std::string& path);

}  // namespace platform::capture
