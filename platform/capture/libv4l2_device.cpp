// A real V4L2 video node, reached through libv4l2 with its format conversion switched off: the
// driver gets the device's own pixel formats and converts them itself. Frames come through
// memory-mapped streaming buffers (v4l2_stream.cpp), as nearly every webcam offers no read():
// without conversion libv4l2 hands read() to the device as it is. read() is used only for a
// node that cannot stream. The descriptor is non-blocking and every wait has a deadline, so
// that a camera that stops sending cannot hang the thread that asks for a frame.
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/capture/v4l2_driver.h"
#include "platform/capture/v4l2_stream.h"
#include "platform/capture/video_device.h"

namespace platform::capture {
namespace {

std::string Text(const __u8* bytes, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size));
}

void FillCapabilities(const v4l2_capability& cap, VideoCapabilities* out) {
  // The node's own capabilities when the driver reports them, else the whole device's.
  const __u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  out->card = Text(cap.card, sizeof(cap.card));
  out->driver = Text(cap.driver, sizeof(cap.driver));
  out->version = cap.version;
  out->video_capture = (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
  out->video_output = (caps & (V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_VIDEO_OUTPUT_MPLANE)) != 0;
  out->memory_to_memory = (caps & (V4L2_CAP_VIDEO_M2M | V4L2_CAP_VIDEO_M2M_MPLANE)) != 0;
  out->metadata_capture = (caps & V4L2_CAP_META_CAPTURE) != 0;
}

int Ioctl(int fd, unsigned long request, void* arg) { return Libv4l2Ioctl(fd, request, arg); }

class LibV4l2Device : public VideoDevice {
 public:
  explicit LibV4l2Device(std::string path) : path_(std::move(path)) {}
  ~LibV4l2Device() override { Close(); }

  int Open() override {
    if (fd_ >= 0) return 0;
    const int fd = open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    if (v4l2_fd_open(fd, V4L2_DISABLE_CONVERSION) < 0) {
      const int error = errno != 0 ? errno : ENODEV;
      close(fd);
      return error;
    }
    fd_ = fd;
    v4l2_capability cap{};
    if (Ioctl(fd_, VIDIOC_QUERYCAP, &cap) == 0) {
      const __u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
      streams_ = (caps & V4L2_CAP_STREAMING) != 0;
    }
    return 0;
  }

  void Close() override {
    stream_.Stop();
    if (fd_ >= 0) v4l2_close(fd_);
    fd_ = -1;
  }

  int QueryCapabilities(VideoCapabilities* out) override {
    v4l2_capability cap{};
    if (const int error = Ioctl(fd_, VIDIOC_QUERYCAP, &cap)) return error;
    FillCapabilities(cap, out);
    return 0;
  }

  std::vector<std::uint32_t> PixelCodes() override {
    std::vector<std::uint32_t> codes;
    for (__u32 i = 0;; ++i) {
      v4l2_fmtdesc desc{};
      desc.index = i;
      desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      if (Ioctl(fd_, VIDIOC_ENUM_FMT, &desc) != 0) break;
      codes.push_back(desc.pixelformat);
    }
    return codes;
  }

  std::vector<FrameSize> FrameSizes(std::uint32_t code) override {
    std::vector<FrameSize> sizes;
    for (__u32 i = 0;; ++i) {
      v4l2_frmsizeenum size{};
      size.index = i;
      size.pixel_format = code;
      if (Ioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &size) != 0) break;
      if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        sizes.push_back({static_cast<int>(size.discrete.width), static_cast<int>(size.discrete.height)});
        continue;
      }
      // A range: offer the common sizes that lie in it.
      static constexpr FrameSize kCommon[] = {{160, 120}, {320, 240}, {640, 480}, {800, 600},
                                              {1024, 768}, {1280, 720}, {1920, 1080}};
      for (const FrameSize& s : kCommon) {
        if (s.width >= static_cast<int>(size.stepwise.min_width) &&
            s.width <= static_cast<int>(size.stepwise.max_width) &&
            s.height >= static_cast<int>(size.stepwise.min_height) &&
            s.height <= static_cast<int>(size.stepwise.max_height)) {
          sizes.push_back(s);
        }
      }
      break;
    }
    return sizes;
  }

  int GetFormat(PixelFormat* out) override {
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const int error = Ioctl(fd_, VIDIOC_G_FMT, &format)) return error;
    Take(format, out);
    return 0;
  }

  int SetFormat(PixelFormat* wanted) override {
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.pixelformat = wanted->code;
    format.fmt.pix.width = static_cast<__u32>(wanted->width);
    format.fmt.pix.height = static_cast<__u32>(wanted->height);
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // A device takes no new format while it has buffers.
    stream_.Stop();
    if (const int error = Ioctl(fd_, VIDIOC_S_FMT, &format)) return error;
    Take(format, wanted);
    return 0;
  }

  long ReadFrame(BYTE* buffer, std::size_t size, int timeout_ms) override {
    if (fd_ < 0) return -ENODEV;
    if (!streams_) return ReadNewest(buffer, size, timeout_ms);
    if (const int error = stream_.Start(fd_)) return -error;
    return stream_.TakeNewest(buffer, size, timeout_ms);
  }

  int NativeDescriptor() const override { return fd_; }

 private:
  // For a node that cannot stream: frames that waited are read and dropped, so that the newest
  // one is kept.
  long ReadNewest(BYTE* buffer, std::size_t size, int timeout_ms) {
    long kept = -ETIMEDOUT;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      const ssize_t n = v4l2_read(fd_, buffer, size);
      if (n >= 0) {
        kept = n;
        continue;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return -errno;
      if (kept >= 0) return kept;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return -ETIMEDOUT;
      pollfd wait{fd_, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return -errno;
    }
  }

  static void Take(const v4l2_format& format, PixelFormat* out) {
    out->code = format.fmt.pix.pixelformat;
    out->width = static_cast<int>(format.fmt.pix.width);
    out->height = static_cast<int>(format.fmt.pix.height);
    out->bytes_per_line = format.fmt.pix.bytesperline;
    out->size_image = format.fmt.pix.sizeimage;
  }

  std::string path_;
  int fd_ = -1;
  bool streams_ = true;
  V4l2Stream stream_;
};

}  // namespace

std::unique_ptr<VideoDevice> OpenSystemVideoDevice(const std::string& path) {
  return std::make_unique<LibV4l2Device>(path);
}

int ProbeSystemVideoDevice(const std::string& path, VideoCapabilities* out) {
  // A plain descriptor is enough to ask; libv4l2's set-up is kept for connecting.
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  v4l2_capability cap{};
  int error = 0;
  while (ioctl(fd, VIDIOC_QUERYCAP, &cap) == -1) {
    if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  close(fd);
  if (error == 0) FillCapabilities(cap, out);
  return error;
}

std::vector<FoundDevice> ScanSystemVideoDevices() {
  std::vector<std::string> paths;
  for (int i = 0; i < 10; ++i) {
    std::string path = "/dev/video" + std::to_string(i);
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) paths.push_back(std::move(path));
  }
  if (paths.empty()) return {};
  return ScanVideoDevices(paths, ProbeSystemVideoDevice);
}

}  // namespace platform::capture
