// The camera's description and formats: capabilities, formats, sizes and rates, the input, and
// controls answered as none, as uvcvideo answers for a camera that has none to offer.
#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>

#include "tests/fake_webcam/camera_model.h"
#include "tests/fake_webcam/fake_state.h"

namespace fake_webcam {
namespace {

constexpr const char* kCard = "Emulated USB Webcam";
// Packed as the kernel packs its version, one byte each for the lower two parts: 6.1.0 becomes
// 0x060100.
constexpr std::uint32_t kKernelVersion = (6u << 16) | (1u << 8) | 0u;

// Copies at most size - 1 characters and never writes the last byte, so the field must be zeroed
// beforehand for a long text to end in a null. The callers clear their whole structure first.
void Copy(__u8* field, std::size_t size, const char* text) {
  std::strncpy(reinterpret_cast<char*>(field), text, size - 1);
}

int QueryCap(const Device& d, v4l2_capability* cap) {
  std::memset(cap, 0, sizeof(*cap));
  Copy(cap->driver, sizeof(cap->driver), "uvcvideo");
  Copy(cap->card, sizeof(cap->card), kCard);
  Copy(cap->bus_info, sizeof(cap->bus_info), "usb-0000:00:14.0-1");
  cap->version = kKernelVersion;
  // These are the abilities of the whole camera, the same for both nodes. What this node can do is
  // in device_caps below, which is how a program tells the filming node from the metadata node.
  cap->capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING |
                      V4L2_CAP_EXT_PIX_FORMAT | V4L2_CAP_DEVICE_CAPS;
  cap->device_caps = (d.metadata ? V4L2_CAP_META_CAPTURE : V4L2_CAP_VIDEO_CAPTURE) |
                     V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
  return 0;
}

int EnumFormat(v4l2_fmtdesc* desc) {
  // An index past the last code gives EINVAL, which ends a program's enumeration. With MJPEG only,
  // that is already index 1.
  if (desc->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || desc->index >= PixelCodes().size()) return -EINVAL;
  const std::uint32_t code = PixelCodes()[desc->index];
  // The structure is both question and answer, so the index is saved before the memory is cleared.
  const __u32 index = desc->index;
  std::memset(desc, 0, sizeof(*desc));
  desc->index = index;
  desc->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  desc->pixelformat = code;
  desc->flags = code == V4L2_PIX_FMT_MJPEG ? V4L2_FMT_FLAG_COMPRESSED : 0;
  Copy(desc->description, sizeof(desc->description),
       code == V4L2_PIX_FMT_MJPEG ? "Motion-JPEG" : "YUYV 4:2:2");
  return 0;
}

int EnumFrameSizes(v4l2_frmsizeenum* size) {
  // The index counts within the modes of this code, in their listed order. An unknown code has no
  // modes, so even index 0 fails.
  const std::vector<FrameMode> modes = ModesOf(size->pixel_format);
  if (size->index >= modes.size()) return -EINVAL;
  size->type = V4L2_FRMSIZE_TYPE_DISCRETE;
  size->discrete.width = modes[size->index].width;
  size->discrete.height = modes[size->index].height;
  return 0;
}

int EnumFrameIntervals(v4l2_frmivalenum* interval) {
  // Each size has a single rate, so index 0 is the only one that can succeed.
  if (interval->index != 0) return -EINVAL;
  for (const FrameMode& m : ModesOf(interval->pixel_format)) {
    if (m.width == interval->width && m.height == interval->height) {
      interval->type = V4L2_FRMIVAL_TYPE_DISCRETE;
      // An interval is the time per frame, the inverse of the rate: 10 frames a second become 1/10
      // of a second.
      interval->discrete = {1, m.fps};
      return 0;
    }
  }
  return -EINVAL;
}

// Serves three requests: G_FMT returns the current format, TRY_FMT answers what a request would
// become, and S_FMT also stores that. An unsuitable size or code is adjusted and not refused; only
// a wrong buffer type or a camera in use is an error.
int Format(Handle& h, unsigned long request, v4l2_format* format) {
  if (format->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
  Device& d = *h.device;
  if (request == VIDIOC_G_FMT) {
    format->fmt.pix = d.format;
  } else {
    const v4l2_pix_format adjusted = AdjustFormat(format->fmt.pix);
    if (request == VIDIOC_S_FMT) {
      // As uvcvideo: not while another descriptor holds the camera, nor while buffers exist.
      if (HeldByAnother(d, h) || !d.buffers.empty()) return -EBUSY;
      d.format = adjusted;
    }
    format->fmt.pix = adjusted;
  }
  // Tells the program that the extended fields of the pixel format are valid. It is set here for
  // all three requests because the stored format does not carry it.
  format->fmt.pix.priv = V4L2_PIX_FMT_PRIV_MAGIC;
  return 0;
}

int StreamParameters(Device& d, v4l2_streamparm* parm) {
  if (parm->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
  // One rate for each size: a request for another gets that one.
  std::memset(&parm->parm, 0, sizeof(parm->parm));
  parm->parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
  // Taken from the current format, so setting another size or code also changes the rate reported
  // here.
  parm->parm.capture.timeperframe = {1, FrameRateOf(d.format)};
  return 0;
}

// There is one input, number 0: listing ends after it, reading returns it, and selecting any other
// fails.
int Input(unsigned long request, void* arg) {
  if (request == VIDIOC_ENUMINPUT) {
    auto* input = static_cast<v4l2_input*>(arg);
    if (input->index != 0) return -EINVAL;
    std::memset(input, 0, sizeof(*input));
    Copy(input->name, sizeof(input->name), "Camera 1");
    input->type = V4L2_INPUT_TYPE_CAMERA;
    return 0;
  }
  if (request == VIDIOC_G_INPUT) {
    *static_cast<int*>(arg) = 0;
    return 0;
  }
  return *static_cast<int*>(arg) == 0 ? 0 : -EINVAL;
}

}  // namespace

int FormatIoctl(Handle& h, unsigned long request, void* arg) {
  Device& d = *h.device;
  // Answered ahead of the metadata check, so that both nodes can say what they are.
  if (request == VIDIOC_QUERYCAP) return QueryCap(d, static_cast<v4l2_capability*>(arg));
  // The metadata node's own calls are not emulated.
  if (d.metadata) return -ENOTTY;
  switch (request) {
    case VIDIOC_ENUM_FMT:
      return EnumFormat(static_cast<v4l2_fmtdesc*>(arg));
    case VIDIOC_ENUM_FRAMESIZES:
      return EnumFrameSizes(static_cast<v4l2_frmsizeenum*>(arg));
    case VIDIOC_ENUM_FRAMEINTERVALS:
      return EnumFrameIntervals(static_cast<v4l2_frmivalenum*>(arg));
    case VIDIOC_G_FMT:
    case VIDIOC_S_FMT:
    case VIDIOC_TRY_FMT:
      return Format(h, request, static_cast<v4l2_format*>(arg));
    case VIDIOC_G_PARM:
    case VIDIOC_S_PARM:
      return StreamParameters(d, static_cast<v4l2_streamparm*>(arg));
    case VIDIOC_ENUMINPUT:
    case VIDIOC_G_INPUT:
    case VIDIOC_S_INPUT:
      return Input(request, arg);
    // EINVAL means that the call exists but the control does not, whereas ENOTTY below means that
    // the call itself is unknown. Programs that look for controls can tell the two apart.
    case VIDIOC_QUERYCTRL:
    case VIDIOC_QUERY_EXT_CTRL:
    case VIDIOC_QUERYMENU:
    case VIDIOC_G_CTRL:
    case VIDIOC_S_CTRL:
    case VIDIOC_G_EXT_CTRLS:
    case VIDIOC_S_EXT_CTRLS:
    case VIDIOC_TRY_EXT_CTRLS:
      return -EINVAL;
    default:
      return -ENOTTY;
  }
}

}  // namespace fake_webcam
