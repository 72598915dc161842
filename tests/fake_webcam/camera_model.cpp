/*
 * Turns the environment's settings into a list of modes and fits requested formats to it. The
 * settings are read once, and the pixel codes and the modes of each code follow from them. Both
 * the format adjustment and the rate lookup go through the same mode list, so a format that was
 * adjusted here also has its rate there.
 */
#include "tests/fake_webcam/camera_model.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace fake_webcam {
namespace {

// An unset variable and text that does not start with a number both give 0, which leaves a switch
// off.
int EnvNumber(const char* name) {
  const char* text = std::getenv(name);
  return text ? std::atoi(text) : 0;
}

std::string EnvText(const char* name) {
  const char* text = std::getenv(name);
  return text ? text : "";
}

struct SizeRate {
  std::uint32_t width, height, yuyv_fps;
};

// As a typical 1080p USB 2 webcam lists them: 640 × 480 first. Uncompressed frames are limited
// by the bus, so YUYV slows down as the size grows; MJPEG keeps 30.
constexpr SizeRate kSizes[] = {{640, 480, 30},  {160, 120, 30},  {320, 240, 30},
                               {800, 600, 20},  {1280, 720, 10}, {1920, 1080, 5}};

}  // namespace

const CameraOptions& Options() {
  // Filled at the first call and kept: changing the environment after that has no effect in this
  // process.
  static const CameraOptions options = [] {
    CameraOptions o;
    o.fps = EnvNumber("VELLUMARK_FAKE_WEBCAM_FPS");
    o.large_sizes_mjpeg_only = EnvNumber("VELLUMARK_FAKE_WEBCAM_LARGE_MJPEG_ONLY") != 0;
    o.mjpeg_only = EnvNumber("VELLUMARK_FAKE_WEBCAM_MJPEG_ONLY") != 0;
    o.corrupt_every = EnvNumber("VELLUMARK_FAKE_WEBCAM_CORRUPT_EVERY");
    o.busy_at_open = EnvNumber("VELLUMARK_FAKE_WEBCAM_BUSY_AT_OPEN") != 0;
    o.shared_dir = EnvText("VELLUMARK_FAKE_WEBCAM_DIR");
    o.report_file = EnvText("VELLUMARK_FAKE_WEBCAM_REPORT");
    return o;
  }();
  return options;
}

const std::vector<std::uint32_t>& PixelCodes() {
  static const std::vector<std::uint32_t> codes =
      Options().mjpeg_only ? std::vector<std::uint32_t>{V4L2_PIX_FMT_MJPEG}
                           : std::vector<std::uint32_t>{V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV};
  return codes;
}

std::vector<FrameMode> ModesOf(std::uint32_t code) {
  std::vector<FrameMode> modes;
  const CameraOptions& o = Options();
  for (const SizeRate& s : kSizes) {
    std::uint32_t fps = 30;
    if (code == V4L2_PIX_FMT_YUYV) {
      if (o.mjpeg_only) return {};
      // The limit is 307200 pixels: 640 × 480 itself stays, while 800 × 600 with 480000 is left
      // out.
      if (o.large_sizes_mjpeg_only && s.width * s.height > 640 * 480) continue;
      fps = s.yuyv_fps;
    } else if (code != V4L2_PIX_FMT_MJPEG) {
      return {};
    }
    // A set rate replaces that of both formats; 0 or less keeps each mode's own.
    if (o.fps > 0) fps = static_cast<std::uint32_t>(o.fps);
    modes.push_back({code, s.width, s.height, fps});
  }
  return modes;
}

v4l2_pix_format AdjustFormat(const v4l2_pix_format& wanted) {
  std::vector<FrameMode> modes = ModesOf(wanted.pixelformat);
  // YUYV on an MJPEG-only camera ends up here too. The first code is MJPEG, whose list has every
  // size, so front() below has an element.
  if (modes.empty()) modes = ModesOf(PixelCodes().front());
  // uvcvideo's measure: the area the two rectangles do not share.
  const FrameMode* best = &modes.front();
  std::uint64_t best_distance = std::numeric_limits<std::uint64_t>::max();
  // For a wanted 1000 × 700, the distance is 220000 to 800 × 600 and 221600 to 1280 × 720, so the
  // smaller size wins. Products are in 64 bits because a program may ask for any 32-bit size.
  for (const FrameMode& m : modes) {
    const std::uint64_t shared = std::uint64_t{std::min(m.width, wanted.width)} * std::min(m.height, wanted.height);
    const std::uint64_t distance = std::uint64_t{m.width} * m.height +
                                   std::uint64_t{wanted.width} * wanted.height - 2 * shared;
    // Strictly less, so the earlier mode wins a tie. A wanted size of 0 × 0 shares nothing, and
    // the smallest area, 160 × 120, is nearest.
    if (distance < best_distance) {
      best_distance = distance;
      best = &m;
    }
  }
  v4l2_pix_format f{};
  f.pixelformat = best->code;
  f.width = best->width;
  f.height = best->height;
  f.field = V4L2_FIELD_NONE;
  // YUYV takes 2 bytes a pixel, so 640 pixels make 1280 bytes a line; compressed data has no fixed
  // line length and reports 0.
  f.bytesperline = best->code == V4L2_PIX_FMT_YUYV ? best->width * 2 : 0;
  // A UVC camera states its largest frame; for MJPEG that is as much as uncompressed.
  f.sizeimage = best->width * best->height * 2;
  f.colorspace = V4L2_COLORSPACE_SRGB;
  return f;
}

std::uint32_t FrameRateOf(const v4l2_pix_format& format) {
  for (const FrameMode& m : ModesOf(format.pixelformat)) {
    if (m.width == format.width && m.height == format.height) return m.fps;
  }
  return 30;
}

}  // namespace fake_webcam
