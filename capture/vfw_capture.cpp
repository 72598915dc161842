// CVFWCapture's life with its capture window: enumeration, opening and selecting a driver,
// closing, the preview inside a caller's window, the error record and its callbacks, copying.
#include "capture/vfw_capture.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vellumark {

// Shared by all objects: the first driver_count entries map a position, as Open takes it, to a
// driver index.
std::int32_t CVFWCapture::driver_index_table[10] = {};
std::uint16_t CVFWCapture::driver_count = 0;
CRITICAL_SECTION CVFWCapture::grab_lock;

// May be called repeatedly: the critical section is initialised once per process.
void InitGrabLock() {
  static std::once_flag once;
  std::call_once(once, [] { InitializeCriticalSection(&CVFWCapture::grab_lock); });
}

namespace {

// The object behind a capture window, through the user data Open stored there.
CVFWCapture* ObjectOf(HWND window) {
  // Null for a dead window, and after Close has reset the user data to 0.
  if (!IsWindow(window)) return nullptr;
  return reinterpret_cast<CVFWCapture*>(SendMessageA(window, WM_CAP_GET_USER_DATA, 0, 0));
}

}  // namespace

CVFWCapture::CVFWCapture() = default;

CVFWCapture::CVFWCapture(const CVFWCapture& other) : CVFWCapture() { *this = other; }

// Copies the choice of driver, not the window or the buffers: this object closes, then opens its
// own window on the driver the other is connected to. If the other has no window or driver, this
// one stays closed.
CVFWCapture& CVFWCapture::operator=(const CVFWCapture& other) {
  if (this == &other) return *this;
  Close();
  if (!other.capture_hwnd) return *this;
  CAPDRIVERCAPS caps{};
  if (!other.Send(WM_CAP_DRIVER_GET_CAPS, sizeof(caps), reinterpret_cast<LPARAM>(&caps))) {
    return *this;
  }
  for (int position = 0; position < 10; ++position) {
    if (driver_index_table[position] == static_cast<std::int32_t>(caps.wDeviceIndex)) {
      Open(position);
      break;
    }
  }
  return *this;
}

// Close does not free `frame`, so it is released separately.
CVFWCapture::~CVFWCapture() {
  if (attached) Detach();
  Close();
  ReleaseFrame();
}

LRESULT CVFWCapture::Send(UINT message, WPARAM wparam, LPARAM lparam) const {
  // A missing window gives 0, the same answer as a refused message, so callers need no check of
  // their own.
  if (!IsWindow(capture_hwnd)) return 0;
  return SendMessageA(capture_hwnd, message, wparam, lparam);
}

void CVFWCapture::ClearError() {
  error_code = 0;
  error_text[0] = '\0';
}

void CVFWCapture::FailWithOne() {
  // A more exact code recorded earlier, such as 20 from SelectDevice, is kept.
  if (error_code == 0) error_code = 1;
}

void CVFWCapture::ReleaseFrame() {
  // `frame` comes from new[], while `rgb` is released with std::free; the two must not be mixed.
  delete[] frame;
  frame = nullptr;
  frame_size = 0;
  frame_capacity = 0;
}

int CVFWCapture::Init() {
  InitGrabLock();
  Open(0);
  ReleaseFrame();
  std::free(rgb);
  rgb = nullptr;
  rgb_size = 0;
  // Set after Open, because the Close inside Open resets it.
  ready = true;
  return 0;
}

// Lists the drivers that can be connected, stopping at the first that is absent or refuses. It
// appends at driver_count, so it must start from an empty table, and it needs the capture window
// to be open.
void CVFWCapture::EnumerateDrivers() {
  for (UINT index = 0; index < 10; ++index) {
    char name[80];
    char version[80];
    if (!capGetDriverDescriptionA(index, name, sizeof(name), version, sizeof(version))) break;
    if (!IsWindow(capture_hwnd)) break;
    if (!Send(WM_CAP_DRIVER_CONNECT, index)) break;
    driver_index_table[driver_count] = static_cast<std::int32_t>(index);
    ++driver_count;
    // Lets go of the driver again, as listing is only a trial.
    Send(WM_CAP_DRIVER_DISCONNECT);
  }
}

// Makes a fresh capture window and connects the driver at `position`. On failure the window is
// destroyed again, but the error record survives: with two drivers listed, Open(5) returns 0 and
// leaves code 20.
BOOL CVFWCapture::Open(int position) {
  Close();
  ClearError();
  capture_hwnd = capCreateCaptureWindowA(nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  if (capture_hwnd) {
    // Stored before the callbacks are set, as they find the object through it. The window holds
    // the object's address, so the object must stay in place while open.
    Send(WM_CAP_SET_USER_DATA, 0, reinterpret_cast<LPARAM>(this));
    Send(WM_CAP_SET_CALLBACK_ERRORA, 0, reinterpret_cast<LPARAM>(&OnCaptureError));
    Send(WM_CAP_SET_CALLBACK_STATUSA, 0, reinterpret_cast<LPARAM>(&OnCaptureStatus));
    Send(WM_CAP_SET_CALLBACK_FRAME, 0, reinterpret_cast<LPARAM>(&OnCaptureFrame));
    // An empty result is not remembered: the next Open looks again.
    if (driver_count == 0) EnumerateDrivers();
    // Errors from trying out other drivers do not belong to this Open.
    ClearError();
    // A position beyond 16 bits can never be below driver_count: it is refused as one.
    const auto narrowed = position >= INT16_MIN && position <= INT16_MAX
                              ? static_cast<std::int16_t>(position)
                              : std::int16_t{-1};
    const BOOL selected = SelectDevice(narrowed);
    if (selected) return selected;
  }
  FailWithOne();
  // Close clears the record; what this Open learned is kept across it.
  const std::int32_t code = error_code;
  char text[sizeof(error_text)];
  std::memcpy(text, error_text, sizeof(text));
  Close();
  error_code = code;
  std::memcpy(error_text, text, sizeof(text));
  return 0;
}

// Connects the driver at `position` and caches its video format. Changing drivers detaches an
// attached preview, so the caller has to attach it again.
BOOL CVFWCapture::SelectDevice(std::int16_t position) {
  ClearError();
  if (position < 0 || position >= driver_count) {
    error_code = 20;
    return 0;
  }
  // Returning early leaves a running preview undisturbed when the driver is already selected.
  if (!capture_hwnd || position == device) return TRUE;
  if (GetParent(capture_hwnd)) Send(WM_CAP_SET_PREVIEW, FALSE);
  Detach();
  Send(WM_CAP_ABORT);
  BOOL result = 0;
  if (IsWindow(capture_hwnd)) {
    result = Send(WM_CAP_DRIVER_CONNECT, static_cast<WPARAM>(driver_index_table[position])) != 0;
  }
  if (!result) {
    // Connecting let go of the driver connected before: nothing is connected now.
    device = -1;
    video_format = BITMAPINFOHEADER{};
    FailWithOne();
    return 0;
  }
  Send(WM_CAP_GET_VIDEOFORMAT, sizeof(BITMAPINFOHEADER), reinterpret_cast<LPARAM>(&video_format));
  CAPTUREPARMS parms;
  std::memset(&parms, 0, sizeof(parms));
  // Read first, so that the settings not changed below go back as the driver window had them.
  Send(WM_CAP_GET_SEQUENCE_SETUP, sizeof(parms), reinterpret_cast<LPARAM>(&parms));
  parms.wPercentDropForError = 100;
  parms.fYield = TRUE;
  parms.fCaptureAudio = FALSE;
  parms.fAbortLeftMouse = FALSE;
  parms.fAbortRightMouse = FALSE;
  Send(WM_CAP_SET_SEQUENCE_SETUP, sizeof(parms), reinterpret_cast<LPARAM>(&parms));
  // Set only once connected, so that a failed position can be tried again without the early return
  // above.
  device = position;
  if (GetParent(capture_hwnd)) Send(WM_CAP_SET_PREVIEW, TRUE);
  return result;
}

// Returns the object to its unopened state, except for the frame buffer. It may be called on an
// object already closed.
void CVFWCapture::Close() {
  ClearError();
  if (capture_hwnd) {
    Detach();
    Send(WM_CAP_ABORT);
    // The callbacks go before the user data and the window, so that none arrives for an object
    // being closed.
    Send(WM_CAP_SET_CALLBACK_ERRORA, 0, 0);
    Send(WM_CAP_SET_CALLBACK_STATUSA, 0, 0);
    Send(WM_CAP_SET_CALLBACK_FRAME, 0, 0);
    Send(WM_CAP_SET_USER_DATA, 0, 0);
    Send(WM_CAP_DRIVER_DISCONNECT);
    // A closed object keeps no window behind: each Open makes a new one.
    if (IsWindow(capture_hwnd)) DestroyWindow(capture_hwnd);
    capture_hwnd = nullptr;
  }
  grab_target = nullptr;
  grab_target_size = 0;
  device = -1;
  video_format = BITMAPINFOHEADER{};
  std::free(rgb);
  rgb = nullptr;
  rgb_size = 0;
  ready = false;
}

LRESULT CVFWCapture::AttachToParent(HWND parent, int x, int y, int width, int height,
                                    int interval_ms) {
  ClearError();
  SetParent(capture_hwnd, parent);
  SetWindowLongA(capture_hwnd, GWL_STYLE, static_cast<LONG_PTR>(WS_CHILD));
  SetWindowPos(capture_hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
  ShowWindow(capture_hwnd, SW_SHOW);
  Send(WM_CAP_SET_PREVIEWRATE, static_cast<WPARAM>(interval_ms));
  // Tells Detach that there is something to undo.
  attached = TRUE;
  return Send(WM_CAP_SET_PREVIEW, TRUE);
}

// Uses the cached format's size, which is zero until a driver has been selected.
LRESULT CVFWCapture::AttachToParent(HWND parent, int x, int y, int interval_ms) {
  return AttachToParent(parent, x, y, video_format.biWidth, video_format.biHeight, interval_ms);
}

LRESULT CVFWCapture::Detach() {
  // Makes repeated calls harmless, which Close and SelectDevice rely on; the error record is then
  // left alone too.
  if (!attached) return 0;
  ClearError();
  const LRESULT result = Send(WM_CAP_SET_PREVIEW, FALSE);
  SetWindowPos(capture_hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER);
  SetParent(capture_hwnd, nullptr);
  SetWindowLongA(capture_hwnd, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP));
  attached = FALSE;
  return result;
}

// Unlike Close, keeps the window and the driver connection.
LRESULT CVFWCapture::Abort() {
  const LRESULT result = Send(WM_CAP_ABORT);
  ready = false;
  return result;
}

LRESULT CVFWCapture::GetDriverCaps(CAPDRIVERCAPS* caps) {
  ClearError();
  return Send(WM_CAP_DRIVER_GET_CAPS, sizeof(CAPDRIVERCAPS), reinterpret_cast<LPARAM>(caps));
}

BITMAPINFOHEADER* CVFWCapture::GetVideoFormat(BITMAPINFOHEADER* format) {
  if (format) *format = video_format;
  return format;
}

int CVFWCapture::ShowVideoFormatDialog() {
  SetForegroundWindow(capture_hwnd);
  Send(WM_CAP_DLG_VIDEOFORMAT);
  SetActiveWindow(capture_hwnd);
  // The dialog may have changed the driver's format: the cached header follows it.
  if (device >= 0) {
    // Read into a local, so that a failed query leaves the cached header as it was.
    BITMAPINFOHEADER format{};
    if (Send(WM_CAP_GET_VIDEOFORMAT, sizeof(format), reinterpret_cast<LPARAM>(&format))) {
      video_format = format;
    }
  }
  return 0;
}

void CVFWCapture::GetError(int* code, char* text, bool reset) {
  if (code) *code = error_code;
  // Copies the whole array, not just the text: `text` needs room for sizeof(error_text) bytes.
  if (text) std::memcpy(text, error_text, sizeof(error_text));
  if (reset) ClearError();
}

// Overwrites the record with the latest report, so an id of 0 without text clears it. Longer text
// is cut to leave room for the terminator.
LRESULT OnCaptureError(HWND window, int id, LPCSTR text) {
  CVFWCapture* object = ObjectOf(window);
  if (!object) return TRUE;
  object->error_code = id;
  const std::size_t room = sizeof(object->error_text) - 1;
  const std::size_t length = text ? strnlen(text, room) : 0;
  if (length > 0) std::memcpy(object->error_text, text, length);
  object->error_text[length] = '\0';
  return TRUE;
}

// Status reports are accepted and dropped.
LRESULT OnCaptureStatus(HWND, int, LPCSTR) { return TRUE; }

}  // namespace vellumark
