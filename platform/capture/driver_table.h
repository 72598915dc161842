// The driver behind each driver index, as the capture windows reach it: a slot per driver that
// counts the windows connected to it, serialises the calls into it, and numbers the changes of
// its format. Not for code outside the layer.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/capture/capture_driver.h"

namespace platform::capture {

class DriverSlot {
 public:
  explicit DriverSlot(std::shared_ptr<CaptureDriver> driver) : driver_(std::move(driver)) {}

  std::string Name();
  std::string Version();
  // The driver connects with the first window and disconnects with the last.
  DriverResult Connect();
  void Disconnect();
  FrameFormat Format();
  std::vector<FrameSize> FrameSizes();
  DriverResult SetFrameSize(FrameSize size);
  DriverResult CaptureFrame(std::vector<BYTE>& frame);
  // Changes whenever the format may have changed, so that windows sharing the driver know to
  // read it again.
  unsigned FormatGeneration() const { return generation_.load(); }

 private:
  std::mutex mutex_;
  std::shared_ptr<CaptureDriver> driver_;
  int connections_ = 0;
  std::atomic<unsigned> generation_{0};
};

// The slot at a driver index, or nullptr when there is no driver there.
std::shared_ptr<DriverSlot> DriverAt(int index);

}  // namespace platform::capture
