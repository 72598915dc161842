// What the emulated USB webcam offers and how it behaves, as the environment of the process
// chose it: its formats, frame sizes and rates, the size adjustment a UVC driver makes, and the
// faults a test can switch on. No state; the device (fake_device.h) keeps that.
//
// Environment (all optional):
//   VELLUMARK_FAKE_WEBCAM_FPS=N            every mode sends N frames a second (a slow camera: 5)
//   VELLUMARK_FAKE_WEBCAM_LARGE_MJPEG_ONLY=1  YUYV only up to 640 × 480, larger sizes in MJPEG
//   VELLUMARK_FAKE_WEBCAM_MJPEG_ONLY=1     no YUYV at all
//   VELLUMARK_FAKE_WEBCAM_CORRUPT_EVERY=N  every Nth frame (the first too) is damaged: cut short, every other
//                                          one also flagged as an error by the driver
//   VELLUMARK_FAKE_WEBCAM_BUSY_AT_OPEN=1   a second open while one streams fails with EBUSY
//                                          (else, as uvcvideo, the second one's format and
//                                          buffer calls do)
//   VELLUMARK_FAKE_WEBCAM_DIR=folder       shared between processes: the camera is busy for all
//                                          of them while one streams; a file "unplugged" there
//                                          unplugs it, "stalled" makes it stop sending
//   VELLUMARK_FAKE_WEBCAM_REPORT=file      the camera's own CPU seconds and frames so far
#pragma once

#include <linux/videodev2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fake_webcam {

struct CameraOptions {
  int fps = 0;  // 0: each mode's own rate
  bool large_sizes_mjpeg_only = false;
  bool mjpeg_only = false;
  int corrupt_every = 0;
  bool busy_at_open = false;
  std::string shared_dir;
  std::string report_file;
};

const CameraOptions& Options();

struct FrameMode {
  std::uint32_t code;
  std::uint32_t width, height;
  std::uint32_t fps;
};

// The pixel codes in the camera's order: MJPEG, then YUYV.
const std::vector<std::uint32_t>& PixelCodes();
// The sizes of `code` in the camera's order, each with its frame rate; empty for other codes.
std::vector<FrameMode> ModesOf(std::uint32_t code);

// What S_FMT and TRY_FMT make of `wanted`: an unknown code becomes the first one, the size
// the listed one nearest to it (as uvcvideo measures it), the layout that of the mode.
v4l2_pix_format AdjustFormat(const v4l2_pix_format& wanted);
std::uint32_t FrameRateOf(const v4l2_pix_format& format);

}  // namespace fake_webcam
