// CVFWCapture: one capture window and the driver connected to it. It finds the installed capture
// drivers, connects one, can show the driver's live preview inside a caller's window, and grabs
// single frames, raw or as 8-bit RGB (interleaved or planar) or gray. Start at Open
// (vfw_capture.cpp); the grabs are in vfw_capture_grab.cpp.
//
// Everything runs on the caller's thread: the capture window belongs to the thread that called
// Open, and its callbacks run while it handles a message that the object sent. The object has
// no lock of its own; grab_lock only keeps two objects out of the clipboard section of GrabRGB
// at the same time.
#pragma once

#include <cstdint>

#include "platform/api.h"

namespace vellumark {

// The capture source. The members are public, as owners read `ready` and the rest is what the
// callbacks work on; they keep their documented order.
class CVFWCapture {
 public:
  CVFWCapture();
  // A closed object that then takes the other's driver, as assignment does.
  CVFWCapture(const CVFWCapture& other);
  // This object gets a capture window of its own connected to the other's driver, or is closed.
  CVFWCapture& operator=(const CVFWCapture& other);
  virtual ~CVFWCapture();

  // Opens driver position 0 after enumerating the drivers; always 0. Whether a driver could be
  // opened shows in GetCaptureWindow, `device` and the error record.
  int Init();
  // Closes, makes a hidden capture window, enumerates the drivers once per process and selects
  // `position`. Nonzero on success; on failure the object is closed and the error kept.
  BOOL Open(int position);
  // Connects the driver at `position` of the driver table. Nonzero on success.
  BOOL SelectDevice(std::int16_t position);
  // Detaches, disconnects and destroys the capture window; releases `rgb`.
  void Close();

  // Makes the capture window a visible child of `parent` at the given place, previewing every
  // `interval_ms`; the result of switching the preview on, or 0.
  LRESULT AttachToParent(HWND parent, int x, int y, int width, int height, int interval_ms);
  // The same at the video's own size (`video_format`).
  LRESULT AttachToParent(HWND parent, int x, int y, int interval_ms);
  // Back to a hidden popup; the result of switching the preview off, or 0 when not attached.
  LRESULT Detach();
  LRESULT Abort();

  LRESULT GetDriverCaps(CAPDRIVERCAPS* caps);
  // Copies `video_format` into `format` and returns it.
  BITMAPINFOHEADER* GetVideoFormat(BITMAPINFOHEADER* format);
  // The driver's modal format dialog; `video_format` is read again afterwards. Always 0.
  int ShowVideoFormatDialog();
  HWND GetCaptureWindow() const { return capture_hwnd; }
  // The last error's number and its text (a 100-byte buffer), each when asked for; `reset`
  // clears the record afterwards.
  void GetError(int* code = nullptr, char* text = nullptr, bool reset = false);

  // The size a frame buffer needs for `video_format`, stored through `size`; with `buffer`, a
  // new buffer of that size (release it with delete[]) that starts with `video_format`. TRUE
  // when the size is not 0.
  BOOL AllocFrameBuffer(BYTE** buffer, DWORD* size);
  // One frame into *buffer (allocated here when it holds none, with the needed size as its
  // capacity): `video_format`, then the frame's bytes, cut to `capacity`. Nonzero on success.
  BOOL GrabFrame(BYTE** buffer, DWORD capacity, DWORD* size);
  // One frame as width × height × 3 bytes of red, green and blue, top row first: interleaved,
  // or with `planar` three planes stored column by column. The image belongs to the object
  // and lives until the next grab, Close, Init or destruction; nullptr when there is none.
  BYTE* GrabRGB(int* height, int* width, int planar);
  // One frame as width × height bytes of gray, (red + green + blue) / 3, in `rgb`.
  BYTE* GrabGray(int* height, int* width);

  BYTE* frame = nullptr;       // the frame buffer (vfw_capture_grab.cpp), made by new[]
  DWORD frame_size = 0;        // bytes the last grab needed in `frame`
  std::int32_t rgb_size = 0;   // width × height × 3 of the last converted image
  BYTE* rgb = nullptr;         // the converted image, made by malloc
  BOOL attached = FALSE;       // the capture window previews inside a caller's window
  bool ready = false;          // set by Init, cleared by Close and Abort
  HWND capture_hwnd = nullptr;
  BITMAPINFOHEADER video_format{};  // the connected driver's format, read when it was selected
  BYTE* grab_target = nullptr;      // where OnCaptureFrame copies a frame, during a grab only
  DWORD grab_target_size = 0;
  std::int32_t device = -1;         // position in driver_index_table of the connected driver
  std::int32_t error_code = 0;      // 0, 1 (failed, nothing reported), 20 (bad position), or
  char error_text[100] = {};        // the capture window's own number with this text
  // How many bytes `frame` holds: the size it was made with. Kept so that a later format that
  // needs more room gets a larger frame buffer instead of cut frames.
  DWORD frame_capacity = 0;

  // The driver indices that enumeration found, in ascending order, and how many there are;
  // shared by every object and written only while driver_count is 0.
  static std::int32_t driver_index_table[10];
  static std::uint16_t driver_count;
  // Serialises the clipboard section of GrabRGB across all objects.
  static CRITICAL_SECTION grab_lock;

 private:
  // SendMessageA to the capture window while it exists; 0 otherwise.
  LRESULT Send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  void ClearError();
  void FailWithOne();
  void EnumerateDrivers();
  void ReleaseFrame();
  // Makes `rgb` hold width × height × 3 bytes; false when there is no such image or no memory.
  bool SizeRgb(LONG width, LONG height);
  // The two ways GrabRGB converts a grabbed frame; false when no image came of it.
  bool ConvertFrame(int planar, LONG* width, LONG* height);
  bool ConvertClipboardDib(int planar, LONG* width, LONG* height);
};

// The callbacks that Open registers with the capture window; each finds its object through the
// window's user data.
LRESULT OnCaptureError(HWND window, int id, LPCSTR text);
LRESULT OnCaptureStatus(HWND window, int id, LPCSTR text);
// Copies the frame of a running grab behind the header in `grab_target`; frames that arrive
// outside a grab, such as preview frames, are ignored.
LRESULT OnCaptureFrame(HWND window, LPVIDEOHDR header);

// Initialises grab_lock the first time in the process; later calls do nothing.
void InitGrabLock();

}  // namespace vellumark
