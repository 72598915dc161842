// The inside of a capture window: its state and the handlers its procedure hands each WM_CAP_*
// message to. Start at CaptureWindowProc (capture_window_proc.cpp). Not for code outside the
// layer.
//
// Everything here runs on the window's own thread, one message at a time; the callbacks are
// called from inside the handlers and may send the window further messages, or even destroy it,
// so a handler holds its state by a shared pointer and looks at `destroyed` after each callback.
#pragma once

#include <memory>
#include <vector>

#include "platform/capture/capture_driver.h"
#include "platform/capture/driver_table.h"
#include "platform/capture/vfw.h"

namespace platform::capture {

inline constexpr const char* kCaptureClassName = "VellumarkCaptureWindow";
constexpr UINT_PTR kPreviewTimer = 1;
constexpr UINT kDefaultPreviewRateMs = 66;

struct CaptureWindow {
  HWND hwnd = nullptr;
  bool destroyed = false;
  LPARAM user_data = 0;
  CAPERRORCALLBACKA on_error = nullptr;
  CAPSTATUSCALLBACKA on_status = nullptr;
  CAPVIDEOCALLBACK on_frame = nullptr;

  // The connected driver (none while disconnected), its index and its frames' format.
  std::shared_ptr<DriverSlot> driver;
  int driver_index = -1;
  FrameFormat format;
  unsigned format_generation = 0;
  DWORD connected_at = 0;

  // The frame buffer: the last frame grabbed or previewed, as the driver delivered it.
  std::vector<BYTE> frame;
  bool has_frame = false;

  bool previewing = false;
  UINT preview_rate_ms = kDefaultPreviewRateMs;
  CAPTUREPARMS sequence{};

  // What drawing reuses from one frame to the next: one decoded row and a 32-bit bitmap.
  std::vector<BYTE> decoded_row;
  HBITMAP picture = nullptr;
  void* picture_bits = nullptr;
  int picture_width = 0;
  int picture_height = 0;
};

// The documented defaults of the sequence parameters.
CAPTUREPARMS DefaultSequence();

// Calls the error callback, when there is one, with the result's number and text.
void ReportError(CaptureWindow& w, const DriverResult& result);
void ReportStatus(CaptureWindow& w, int id, const char* text);

// Driver handlers (capture_window_driver.cpp).
LRESULT OnConnect(CaptureWindow& w, WPARAM index);
LRESULT OnDisconnect(CaptureWindow& w);
LRESULT OnGetCaps(CaptureWindow& w, WPARAM size, LPARAM caps);
LRESULT OnGetVideoFormat(CaptureWindow& w, WPARAM size, LPARAM format);
// Asks the driver for the header's frame size: TRUE when the format in use is then the one
// asked for (size, compression and depth; the driver chooses the compression for each size).
LRESULT OnSetVideoFormat(CaptureWindow& w, WPARAM size, LPARAM format);
LRESULT OnFormatDialog(CaptureWindow& w);
// Reads the driver's format again when another window (or a dialog) may have changed it.
void RefreshFormat(CaptureWindow& w);

// Frame handlers (capture_window_frames.cpp).
LRESULT OnSetPreview(CaptureWindow& w, bool on);
LRESULT OnSetPreviewRate(CaptureWindow& w, UINT rate_ms);
LRESULT OnGrabFrame(CaptureWindow& w);
void OnPreviewTimer(CaptureWindow& w);
void OnPaint(CaptureWindow& w);
void StopPreview(CaptureWindow& w);
// Takes a frame from the driver into the frame buffer.
DriverResult CaptureIntoBuffer(CaptureWindow& w);
void ReleasePicture(CaptureWindow& w);

// WM_CAP_EDIT_COPY (capture_edit_copy.cpp).
LRESULT OnEditCopy(CaptureWindow& w);

// The modal dialog that lists the driver's frame sizes (capture_format_dialog.cpp): true when
// the person chose one with OK, which is then in `chosen`.
bool RunFormatDialog(HWND owner, const std::vector<FrameSize>& sizes, FrameSize current,
                     FrameSize* chosen);

}  // namespace platform::capture
