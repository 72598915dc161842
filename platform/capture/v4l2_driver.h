// The capture driver of a V4L2 video device, and the scan that finds the capture devices among
// the machine's video nodes. Packed YUV devices deliver their frames as they are (biCompression
// 'YUY2' or 'UYVY'); every other format (MJPEG, JPEG, RGB, planar YUV, Bayer) is converted by
// libv4lconvert to 24-bit uncompressed bottom-up DIB rows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/capture_driver.h"
#include "platform/capture/video_device.h"

namespace platform::capture {

using DeviceOpener = std::function<std::unique_ptr<VideoDevice>(const std::string& path)>;
// Opens a node just long enough to ask for its capabilities: 0 or an errno number.
using DeviceProbe = std::function<int(const std::string& path, VideoCapabilities* out)>;

struct FoundDevice {
  std::string path;
  VideoCapabilities capabilities;
};

// The nodes among `paths` that capture video (metadata, output and memory-to-memory nodes are
// passed over), in the order given.
std::vector<FoundDevice> ScanVideoDevices(const std::vector<std::string>& paths,
                                          const DeviceProbe& probe);

// The driver of one found device; the device is opened through `open` on each connection.
std::shared_ptr<CaptureDriver> MakeV4l2Driver(FoundDevice device, DeviceOpener open);

// The machine's capture devices among /dev/video0 ... /dev/video9.
std::vector<FoundDevice> ScanSystemVideoDevices();
int ProbeSystemVideoDevice(const std::string& path, VideoCapabilities* out);

// How long a grab waits for a device's frame.
constexpr int kFrameTimeoutMs = 3000;

}  // namespace platform::capture
