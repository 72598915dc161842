// A capture driver as the capture windows see it: a name and version, a connection, the format
// of the frames it delivers with the frame sizes it offers, and frames on request. The V4L2
// driver, the test-pattern driver and the testing API's fake drivers implement it; drivers are
// installed at driver indices through capture_drivers.h.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/types.h"

namespace platform::capture {

// What went wrong, as the capture window reports it through its error callback: a number
// (the IDS_CAP_* numbers of vfw.h, or a driver's own) and a text. Number 0 is success.
struct DriverResult {
  int error = 0;
  std::string text;

  bool ok() const { return error == 0; }
  static DriverResult Success() { return {}; }
};

struct FrameSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

// The frames' format: a BITMAPINFOHEADER, and for 8 bits a pixel or less the colour table.
// Uncompressed frames (BI_RGB) are DIB rows; packed YUV frames carry their four-character code
// in biCompression and are stored top row first.
struct FrameFormat {
  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> colours;
};

// The capture windows call a driver from any thread, one call at a time (the driver table
// serialises them), and connect it once however many windows share it.
class CaptureDriver {
 public:
  virtual ~CaptureDriver() = default;

  virtual std::string Name() = 0;
  virtual std::string Version() = 0;

  virtual DriverResult Connect() = 0;
  virtual void Disconnect() = 0;

  // While connected.
  virtual FrameFormat Format() = 0;
  virtual std::vector<FrameSize> FrameSizes() = 0;
  virtual DriverResult SetFrameSize(FrameSize size) = 0;
  // One frame's bytes into `frame`, resized to the bytes used. `frame` keeps its capacity from
  // one call to the next, so that a steady stream of frames allocates nothing.
  virtual DriverResult CaptureFrame(std::vector<BYTE>& frame) = 0;
};

}  // namespace platform::capture
