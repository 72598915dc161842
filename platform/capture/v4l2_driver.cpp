// The V4L2 capture driver: connects a video node, picks the pixel format the capture windows
// get, and turns each frame the device sends into DIB bytes. Packed YUV (YUYV, UYVY) passes as
// it is, top row first, so that it reaches programs as the encoded frames the platform's
// clipboard path decodes; anything else goes through libv4lconvert to 24-bit blue-green-red and
// is stored bottom-up with rows padded to 4 bytes. Sizes that only another format offers (a
// webcam's largest ones often come only as MJPEG) are taken in that format. An unplugged
// device is closed and opened again at the next frame asked for. Start at Connect.
#include "platform/capture/v4l2_driver.h"

#include <libv4l-plugin.h>
#include <libv4lconvert.h>
#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/capture/jpeg_frame.h"
#include "platform/capture/vfw.h"

namespace platform::capture {
namespace {

// Formats libv4lconvert turns into blue-green-red, in the order they are preferred after the
// packed YUV ones.
constexpr std::uint32_t kConvertible[] = {
    kPixelBgr24, kPixelRgb24, kPixelMjpeg, kPixelJpeg, V4L2_PIX_FMT_YUV420, V4L2_PIX_FMT_YVU420,
    V4L2_PIX_FMT_NV12, V4L2_PIX_FMT_RGB565, V4L2_PIX_FMT_GREY, V4L2_PIX_FMT_SBGGR8,
    V4L2_PIX_FMT_SGBRG8, V4L2_PIX_FMT_SGRBG8, V4L2_PIX_FMT_SRGGB8};

// A webcam sends the odd damaged JPEG; the next frame is tried before giving up.
constexpr int kConversionTries = 3;

bool IsPackedYuv(std::uint32_t code) { return code == kPixelYuyv || code == kPixelUyvy; }
bool IsJpeg(std::uint32_t code) { return code == kPixelMjpeg || code == kPixelJpeg; }

// The device's codes that can be delivered, the preferred first.
std::vector<std::uint32_t> DeliverableCodes(const std::vector<std::uint32_t>& codes) {
  std::vector<std::uint32_t> usable;
  const auto take = [&](std::uint32_t wanted) {
    if (std::find(codes.begin(), codes.end(), wanted) != codes.end()) usable.push_back(wanted);
  };
  for (std::uint32_t wanted : {kPixelYuyv, kPixelUyvy}) take(wanted);
  for (std::uint32_t wanted : kConvertible) take(wanted);
  return usable;
}

std::string VersionText(const VideoCapabilities& caps) {
  return caps.driver + " " + std::to_string(caps.version >> 16) + "." +
         std::to_string((caps.version >> 8) & 0xFF) + "." + std::to_string(caps.version & 0xFF);
}

std::uint32_t DibStride(int width) { return (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u; }

v4l2_format V4l2Format(const PixelFormat& f) {
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.pixelformat = f.code;
  format.fmt.pix.width = static_cast<__u32>(f.width);
  format.fmt.pix.height = static_cast<__u32>(f.height);
  format.fmt.pix.bytesperline = f.bytes_per_line;
  format.fmt.pix.sizeimage = f.size_image;
  format.fmt.pix.field = V4L2_FIELD_NONE;
  return format;
}

class V4l2Driver : public CaptureDriver {
 public:
  V4l2Driver(FoundDevice device, DeviceOpener open) : found_(std::move(device)), open_(std::move(open)) {}
  ~V4l2Driver() override { Disconnect(); }

  std::string Name() override { return found_.capabilities.card; }
  std::string Version() override { return VersionText(found_.capabilities); }

  DriverResult Connect() override {
    if (device_) return DriverResult::Success();
    device_ = open_(found_.path);
    if (!device_) return {IDS_CAP_VIDEO_OPEN_ERROR, "Cannot open " + found_.path};
    if (const int error = device_->Open()) return Fail(OpenError(error));
    const std::vector<std::uint32_t> codes = DeliverableCodes(device_->PixelCodes());
    if (codes.empty()) {
      return Fail({IDS_CAP_DRIVER_ERROR,
                   found_.path + " sends no picture format that can be converted"});
    }
    code_ = preferred_ = codes.front();
    sizes_ = device_->FrameSizes(code_);
    FindOtherSizes(codes);
    PixelFormat wanted{code_, 640, 480, 0, 0};
    PixelFormat current;
    if (device_->GetFormat(&current) == 0 && current.code == code_ && current.width > 0) {
      wanted.width = current.width;
      wanted.height = current.height;
    } else if (!sizes_.empty()) {
      wanted.width = sizes_.front().width;
      wanted.height = sizes_.front().height;
    }
    DriverResult result = Apply(wanted);
    if (!result.ok()) return Fail(result);
    return DriverResult::Success();
  }

  void Disconnect() override {
    CloseDevice();
    lost_ = false;
  }

  FrameFormat Format() override {
    FrameFormat f;
    BITMAPINFOHEADER& h = f.header;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = format_.width;
    h.biHeight = format_.height;
    h.biPlanes = 1;
    if (IsPackedYuv(code_)) {
      h.biBitCount = 16;
      h.biCompression = code_ == kPixelYuyv ? kFourCCYuy2 : kFourCCUyvy;
      h.biSizeImage = static_cast<DWORD>(format_.width) * 2 * static_cast<DWORD>(format_.height);
    } else {
      h.biBitCount = 24;
      h.biCompression = BI_RGB;
      h.biSizeImage = DibStride(format_.width) * static_cast<DWORD>(format_.height);
    }
    return f;
  }

  std::vector<FrameSize> FrameSizes() override {
    std::vector<FrameSize> all = sizes_;
    for (const auto& [size, code] : other_sizes_) all.push_back(size);
    if (all.empty()) all.push_back(FrameSize{format_.width, format_.height});
    return all;
  }

  DriverResult SetFrameSize(FrameSize size) override {
    if (const DriverResult back = ComeBackIfLost(); !back.ok()) return back;
    if (!device_) return {IDS_CAP_DRIVER_ERROR, found_.path + " is not connected"};
    return Apply(PixelFormat{CodeFor(size), size.width, size.height, 0, 0});
  }

  DriverResult CaptureFrame(std::vector<BYTE>& frame) override {
    if (const DriverResult back = ComeBackIfLost(); !back.ok()) return back;
    if (!device_) return {IDS_CAP_DRIVER_ERROR, found_.path + " is not connected"};
    DriverResult result;
    for (int attempt = 0; attempt < kConversionTries; ++attempt) {
      result = ReadOne(frame);
      if (result.ok() || result.error != IDS_CAP_DRIVER_ERROR) break;
    }
    return result;
  }

 private:
  DriverResult Fail(DriverResult result) {
    Disconnect();
    return result;
  }

  void CloseDevice() {
    if (converter_) v4lconvert_destroy(converter_);
    converter_ = nullptr;
    if (device_) device_->Close();
    device_.reset();
  }

  std::string Who() const { return found_.capabilities.card + " (" + found_.path + ")"; }

  DriverResult OpenError(int error) const {
    if (error == EBUSY) {
      return {IDS_CAP_VIDEO_OPEN_ERROR, Who() + " is busy: another program is using it (" +
                                            std::strerror(error) + ")"};
    }
    return {IDS_CAP_VIDEO_OPEN_ERROR, "Cannot open " + found_.path + ": " + std::strerror(error)};
  }

  // A frame that came cut short: the next one is tried.
  DriverResult Damaged() const {
    return {IDS_CAP_DRIVER_ERROR, "A damaged frame came from " + found_.path};
  }

  DriverResult Disconnected() const {
    return {IDS_CAP_NO_FRAME_CAP_ERROR,
            "Camera disconnected: " + Who() + " is gone; plug it in again, then grab again"};
  }

  // Sizes that the preferred code does not offer but another deliverable one does.
  void FindOtherSizes(const std::vector<std::uint32_t>& codes) {
    other_sizes_.clear();
    if (sizes_.empty()) return;
    for (std::size_t i = 1; i < codes.size(); ++i) {
      for (const FrameSize& size : device_->FrameSizes(codes[i])) {
        const auto listed = [&](const FrameSize& s) { return s == size; };
        if (std::none_of(sizes_.begin(), sizes_.end(), listed) &&
            std::none_of(other_sizes_.begin(), other_sizes_.end(),
                         [&](const auto& other) { return listed(other.first); })) {
          other_sizes_.emplace_back(size, codes[i]);
        }
      }
    }
  }

  std::uint32_t CodeFor(FrameSize size) const {
    for (const auto& [other, code] : other_sizes_) {
      if (other == size) return code;
    }
    return preferred_;
  }

  // After an unplug: opens the device again with the format it had.
  DriverResult ComeBackIfLost() {
    if (!lost_) return DriverResult::Success();
    device_ = open_(found_.path);
    if (!device_) return Disconnected();
    if (const int error = device_->Open()) {
      device_.reset();
      return error == ENOENT || error == ENODEV ? Disconnected() : OpenError(error);
    }
    const PixelFormat before = format_;
    if (DriverResult result = Apply(before); !result.ok()) {
      CloseDevice();
      format_ = before;
      return result;
    }
    if (format_.width != before.width || format_.height != before.height) {
      CloseDevice();
      format_ = before;
      return {IDS_CAP_VIDEO_SIZE_ERROR, Who() + " came back with another frame size; connect it again"};
    }
    lost_ = false;
    return DriverResult::Success();
  }

  // Sets the format (a size of the preferred code, or of the code that alone offers it) and
  // makes the converter its code needs.
  DriverResult Apply(PixelFormat wanted) {
    const std::uint32_t asked = wanted.code;
    if (const int error = device_->SetFormat(&wanted)) {
      if (error == EBUSY) return OpenError(error);
      return {IDS_CAP_VIDEO_SIZE_ERROR, "Cannot set the frame size " + std::to_string(wanted.width) +
                                            " x " + std::to_string(wanted.height) + " on " +
                                            found_.path + ": " + std::strerror(error)};
    }
    if (wanted.code != asked || wanted.width <= 0 || wanted.height <= 0) {
      return {IDS_CAP_VIDEO_SIZE_ERROR, found_.path + " did not take its own picture format"};
    }
    // Some drivers leave these to the reader: packed YUV is 2 bytes a pixel, and a compressed
    // frame is never larger than the same frame at 3 bytes a pixel.
    const std::uint32_t pixels = static_cast<std::uint32_t>(wanted.width) * static_cast<std::uint32_t>(wanted.height);
    if (wanted.bytes_per_line == 0 && IsPackedYuv(wanted.code)) wanted.bytes_per_line = wanted.width * 2;
    if (wanted.size_image == 0) wanted.size_image = std::max(wanted.bytes_per_line * wanted.height, pixels * 3);
    format_ = wanted;
    code_ = wanted.code;
    if (!IsPackedYuv(code_) && !converter_ && !MakeConverter()) {
      return {IDS_CAP_DRIVER_ERROR, "Cannot set up the picture conversion for " + found_.path};
    }
    return DriverResult::Success();
  }

  DriverResult ReadOne(std::vector<BYTE>& frame) {
    raw_.resize(format_.size_image);
    const long got = device_->ReadFrame(raw_.data(), raw_.size(), kFrameTimeoutMs);
    if (got == -ETIMEDOUT) {
      return {IDS_CAP_NO_FRAME_CAP_ERROR, found_.path + " sent no frame within " +
                                              std::to_string(kFrameTimeoutMs / 1000) + " seconds"};
    }
    if (got == -ENODEV || got == -EIO) {
      // Unplugged: the next frame asked for opens it again.
      CloseDevice();
      lost_ = true;
      return Disconnected();
    }
    if (got == -EBUSY) return OpenError(EBUSY);
    if (got < 0) {
      return {IDS_CAP_NO_FRAME_CAP_ERROR,
              "Cannot read a frame from " + found_.path + ": " + std::strerror(static_cast<int>(-got))};
    }
    const std::size_t w = static_cast<std::size_t>(format_.width);
    const std::size_t h = static_cast<std::size_t>(format_.height);
    if (IsPackedYuv(code_)) {
      // Rows as they came, top first, without the device's padding.
      const std::size_t row = w * 2;
      const std::size_t line = std::max<std::size_t>(format_.bytes_per_line, row);
      if (h > 0 && (h - 1) * line + row > static_cast<std::size_t>(got)) return Damaged();
      frame.resize(row * h);
      for (std::size_t y = 0; y < h; ++y) {
        std::memcpy(frame.data() + y * row, raw_.data() + y * line, row);
      }
      return DriverResult::Success();
    }
    if (IsJpeg(code_) && !JpegFrameIsComplete(raw_.data(), static_cast<std::size_t>(got))) {
      return Damaged();
    }
    converted_.resize(w * 3 * h);
    v4l2_format source = V4l2Format(format_);
    source.fmt.pix.sizeimage = static_cast<__u32>(got);
    v4l2_format target = V4l2Format({kPixelBgr24, format_.width, format_.height,
                                     static_cast<std::uint32_t>(w * 3),
                                     static_cast<std::uint32_t>(w * 3 * h)});
    if (v4lconvert_convert(converter_, &source, &target, raw_.data(), static_cast<int>(got),
                           converted_.data(), static_cast<int>(converted_.size())) < 0) {
      return {IDS_CAP_DRIVER_ERROR, std::string("Cannot decode a frame from ") + found_.path + ": " +
                                        v4lconvert_get_error_message(converter_)};
    }
    // Bottom-up rows, each padded to a multiple of 4 bytes.
    const std::size_t stride = DibStride(format_.width);
    frame.resize(stride * h);
    for (std::size_t y = 0; y < h; ++y) {
      BYTE* out = frame.data() + (h - 1 - y) * stride;
      std::memcpy(out, converted_.data() + y * w * 3, w * 3);
      std::memset(out + w * 3, 0, stride - w * 3);
    }
    return DriverResult::Success();
  }

  // libv4lconvert asks the device a few questions when it is set up. A real device answers
  // them itself (and so gets the camera's quirks, an upside-down sensor for one); any other
  // device answers through these calls, which know only its capabilities.
  static void* OpsInit(int) { return nullptr; }
  static void OpsClose(void*) {}
  static int OpsIoctl(void* self, int, unsigned long request, void* arg) {
    auto* driver = static_cast<V4l2Driver*>(self);
    if (request == VIDIOC_QUERYCAP && driver->device_) {
      VideoCapabilities caps;
      if (driver->device_->QueryCapabilities(&caps) == 0) {
        auto* cap = static_cast<v4l2_capability*>(arg);
        std::memset(cap, 0, sizeof(*cap));
        std::strncpy(reinterpret_cast<char*>(cap->driver), caps.driver.c_str(), sizeof(cap->driver) - 1);
        std::strncpy(reinterpret_cast<char*>(cap->card), caps.card.c_str(), sizeof(cap->card) - 1);
        cap->version = caps.version;
        cap->capabilities = cap->device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE;
        return 0;
      }
    }
    errno = ENOTTY;
    return -1;
  }
  static ssize_t OpsRead(void*, int, void*, size_t) {
    errno = EINVAL;
    return -1;
  }
  static ssize_t OpsWrite(void*, int, const void*, size_t) {
    errno = EINVAL;
    return -1;
  }

  bool MakeConverter() {
    const int fd = device_->NativeDescriptor();
    if (fd >= 0) {
      converter_ = v4lconvert_create(fd);
    } else {
      static const libv4l_dev_ops kOps = {OpsInit, OpsClose, OpsIoctl, OpsRead, OpsWrite,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
      converter_ = v4lconvert_create_with_dev_ops(-1, this, &kOps);
    }
    return converter_ != nullptr;
  }

  FoundDevice found_;
  DeviceOpener open_;
  std::unique_ptr<VideoDevice> device_;
  v4lconvert_data* converter_ = nullptr;
  std::uint32_t preferred_ = 0;
  std::uint32_t code_ = 0;  // the code of the current format
  std::vector<std::pair<FrameSize, std::uint32_t>> other_sizes_;
  bool lost_ = false;  // unplugged: the device is closed until it comes back
  PixelFormat format_;
  std::vector<FrameSize> sizes_;
  std::vector<BYTE> raw_;
  std::vector<BYTE> converted_;
};

}  // namespace

std::vector<FoundDevice> ScanVideoDevices(const std::vector<std::string>& paths,
                                          const DeviceProbe& probe) {
  std::vector<FoundDevice> found;
  for (const std::string& path : paths) {
    VideoCapabilities caps;
    const int error = probe(path, &caps);
    if (error == EBUSY) {
      // A node that another program holds open alone is still a camera; connecting says it is
      // busy, instead of the camera missing from the list.
      caps = {"Busy video device", "", 0, true};
    } else if (error != 0) {
      continue;
    }
    // Webcams also make a metadata node; codecs and loopbacks have output sides.
    if (!caps.video_capture || caps.video_output || caps.memory_to_memory) continue;
    found.push_back({path, caps});
  }
  return found;
}

std::shared_ptr<CaptureDriver> MakeV4l2Driver(FoundDevice device, DeviceOpener open) {
  return std::make_shared<V4l2Driver>(std::move(device), std::move(open));
}

}  // namespace platform::capture
