/*
 * Plays back a script kept under one mutex, so a test can swap results and frames while another
 * thread captures. Connecting and capturing look at the scripted result first, and a failure
 * returns before any counter moves. Frames come from the script's list through a cursor that new
 * frames rewind; a size change empties the list, after which captures give zeroed buffers of the
 * format's biSizeImage. The counters are atomics, so tests can read them without the lock.
 */
#include "platform/testing/fake_capture_driver.h"

#include "platform/capture/capture_drivers.h"

namespace platform::testing {

std::string FakeCaptureDriver::Name() {
  std::lock_guard lock(mutex_);
  return script_.name;
}

std::string FakeCaptureDriver::Version() {
  std::lock_guard lock(mutex_);
  return script_.version;
}

capture::DriverResult FakeCaptureDriver::Connect() {
  std::lock_guard lock(mutex_);
  if (!script_.connect_result.ok()) return script_.connect_result;
  ++connects;
  connected = true;
  return capture::DriverResult::Success();
}

void FakeCaptureDriver::Disconnect() {
  ++disconnects;
  connected = false;
}

capture::FrameFormat FakeCaptureDriver::Format() {
  std::lock_guard lock(mutex_);
  return script_.format;
}

std::vector<capture::FrameSize> FakeCaptureDriver::FrameSizes() {
  std::lock_guard lock(mutex_);
  if (!script_.sizes.empty()) return script_.sizes;
  return {{script_.format.header.biWidth, script_.format.header.biHeight}};
}

capture::DriverResult FakeCaptureDriver::SetFrameSize(capture::FrameSize size) {
  std::lock_guard lock(mutex_);
  BITMAPINFOHEADER& h = script_.format.header;
  h.biWidth = size.width;
  // The sign of biHeight carries the row order, so it is kept: a top-down -480 resized to 240
  // becomes -240.
  h.biHeight = h.biHeight < 0 ? -size.height : size.height;
  // A size of 0 stays 0. Otherwise rows are padded to 32 bits: 10 pixels at 24 bits take (240 +
  // 31) / 32 * 4 = 32 bytes.
  if (h.biSizeImage != 0) {
    const DWORD stride = (static_cast<DWORD>(size.width) * h.biBitCount + 31) / 32 * 4;
    h.biSizeImage = stride * static_cast<DWORD>(size.height);
  }
  script_.frames.clear();
  return capture::DriverResult::Success();
}

capture::DriverResult FakeCaptureDriver::CaptureFrame(std::vector<BYTE>& frame) {
  std::lock_guard lock(mutex_);
  if (!script_.capture_result.ok()) return script_.capture_result;
  ++captures;
  if (script_.frames.empty()) {
    frame.assign(script_.format.header.biSizeImage, 0);
  } else {
    // The cursor runs on past the end while the index is capped: two frames are delivered as 0, 1,
    // 1 and so on.
    const std::vector<BYTE>& next = script_.frames[std::min(next_frame_, script_.frames.size() - 1)];
    frame.assign(next.begin(), next.end());
    ++next_frame_;
  }
  return capture::DriverResult::Success();
}

void FakeCaptureDriver::SetCaptureResult(capture::DriverResult result) {
  std::lock_guard lock(mutex_);
  script_.capture_result = std::move(result);
}

void FakeCaptureDriver::SetFrames(std::vector<std::vector<BYTE>> frames) {
  std::lock_guard lock(mutex_);
  script_.frames = std::move(frames);
  next_frame_ = 0;
}

std::shared_ptr<FakeCaptureDriver> InstallFakeCaptureDriver(int index, FakeDriverScript script) {
  auto driver = std::make_shared<FakeCaptureDriver>(std::move(script));
  // A refused index gives null, so check the result before using it.
  if (!capture::InstallCaptureDriver(index, driver)) return nullptr;
  return driver;
}

capture::FrameFormat Rgb24Format(int width, int height) {
  capture::FrameFormat f;
  f.header.biSize = sizeof(BITMAPINFOHEADER);
  f.header.biWidth = width;
  f.header.biHeight = height;
  f.header.biPlanes = 1;
  f.header.biBitCount = 24;
  f.header.biCompression = BI_RGB;
  // Rows round up to 4 bytes, so a width of 10 takes 32 rather than 30.
  f.header.biSizeImage = ((static_cast<DWORD>(width) * 3 + 3) & ~3u) * static_cast<DWORD>(height < 0 ? -height : height);
  return f;
}

capture::FrameFormat DibFormat(LONG width, LONG height, WORD depth, DWORD compression,
                               std::vector<RGBQUAD> colours) {
  capture::FrameFormat f;
  f.header.biSize = sizeof(BITMAPINFOHEADER);
  f.header.biWidth = width;
  f.header.biHeight = height;
  f.header.biPlanes = 1;
  f.header.biBitCount = depth;
  f.header.biCompression = compression;
  f.header.biClrUsed = static_cast<DWORD>(colours.size());
  f.colours = std::move(colours);
  return f;
}

}  // namespace platform::testing
