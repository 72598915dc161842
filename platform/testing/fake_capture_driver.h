// Fake capture drivers for tests: each one scripts what a driver says and does (its name and
// version, a refusal to connect with an error number and text, its format with any depth,
// compression or height, the frame sizes it offers, the frames it delivers and failures to
// deliver them) and counts what the capture windows asked of it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/capture/capture_driver.h"

namespace platform::testing {

struct FakeDriverScript {
  std::string name = "Fake capture driver";
  std::string version = "1.0";
  // A refusal to connect, when `error` is not 0.
  capture::DriverResult connect_result;
  capture::FrameFormat format;
  std::vector<capture::FrameSize> sizes;
  // Delivered in turn, the last one again once they run out; with none, a frame of
  // biSizeImage zero bytes.
  std::vector<std::vector<BYTE>> frames;
  // A failure of every capture, when `error` is not 0.
  capture::DriverResult capture_result;
};

class FakeCaptureDriver : public capture::CaptureDriver {
 public:
  explicit FakeCaptureDriver(FakeDriverScript script) : script_(std::move(script)) {}

  std::string Name() override;
  std::string Version() override;
  capture::DriverResult Connect() override;
  void Disconnect() override;
  capture::FrameFormat Format() override;
  std::vector<capture::FrameSize> FrameSizes() override;
  capture::DriverResult SetFrameSize(capture::FrameSize size) override;
  capture::DriverResult CaptureFrame(std::vector<BYTE>& frame) override;

  // Changes the script while windows use the driver.
  void SetCaptureResult(capture::DriverResult result);
  void SetFrames(std::vector<std::vector<BYTE>> frames);

  std::atomic<int> connects{0};
  std::atomic<int> disconnects{0};
  std::atomic<int> captures{0};
  std::atomic<bool> connected{false};

 private:
  std::mutex mutex_;
  FakeDriverScript script_;
  std::size_t next_frame_ = 0;
};

// Installs a fake driver at `index` (0 to 9) and returns it.
std::shared_ptr<FakeCaptureDriver> InstallFakeCaptureDriver(int index, FakeDriverScript script);
// A 24-bit uncompressed bottom-up format of that size (biSizeImage filled in).
capture::FrameFormat Rgb24Format(int width, int height);
// A format of any depth and compression with biSizeImage 0, and `colours` as its colour table
// (biClrUsed counts them).
capture::FrameFormat DibFormat(LONG width, LONG height, WORD depth, DWORD compression = BI_RGB,
                               std::vector<RGBQUAD> colours = {});

}  // namespace platform::testing
