// The capture window class: capCreateCaptureWindowA, and the window procedure that hands each
// WM_CAP_* message to its handler, synchronously on the window's thread. The window's state
// lives in a shared pointer kept in its extra bytes from WM_NCCREATE to WM_NCDESTROY.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/capture/capture_window.h"
#include "platform/gdi/gdi.h"
#include "platform/window/user.h"

namespace platform::capture {
namespace {

using Holder = std::shared_ptr<CaptureWindow>;

// Copies no more than the caller's size says, so a shorter structure changes only the leading
// fields and the rest keep their values; bytes beyond sizeof(CAPTUREPARMS) are ignored. A size of
// 4 replaces just dwRequestMicroSecPerFrame.
LRESULT SetSequence(CaptureWindow& w, WPARAM size, LPARAM lparam) {
  if (!lparam) return FALSE;
  std::memcpy(&w.sequence, reinterpret_cast<const void*>(lparam), std::min<WPARAM>(size, sizeof(CAPTUREPARMS)));
  return TRUE;
}

// The same limit protects the caller's buffer: at most `size` bytes are written, and a larger
// buffer keeps its tail as it was.
LRESULT GetSequence(CaptureWindow& w, WPARAM size, LPARAM lparam) {
  if (!lparam) return FALSE;
  std::memcpy(reinterpret_cast<void*>(lparam), &w.sequence, std::min<WPARAM>(size, sizeof(CAPTUREPARMS)));
  return TRUE;
}

// A case that returns has answered the message itself; one that breaks goes on to DefWindowProcA.
// The caller must keep `w` alive throughout, because a handler may run a callback that destroys
// the window.
LRESULT Dispatch(CaptureWindow& w, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // A null pointer removes the callback, since each one is tested before it is called.
    case WM_CAP_SET_CALLBACK_ERRORA:
      w.on_error = reinterpret_cast<CAPERRORCALLBACKA>(lparam);
      return TRUE;
    case WM_CAP_SET_CALLBACK_STATUSA:
      w.on_status = reinterpret_cast<CAPSTATUSCALLBACKA>(lparam);
      return TRUE;
    case WM_CAP_SET_CALLBACK_FRAME:
      w.on_frame = reinterpret_cast<CAPVIDEOCALLBACK>(lparam);
      return TRUE;
    case WM_CAP_GET_USER_DATA:
      return w.user_data;
    case WM_CAP_SET_USER_DATA:
      w.user_data = lparam;
      return TRUE;
    case WM_CAP_DRIVER_CONNECT:
      return OnConnect(w, wparam);
    case WM_CAP_DRIVER_DISCONNECT:
      return OnDisconnect(w);
    case WM_CAP_DRIVER_GET_CAPS:
      return OnGetCaps(w, wparam, lparam);
    case WM_CAP_EDIT_COPY:
      return OnEditCopy(w);
    case WM_CAP_DLG_VIDEOFORMAT:
      return OnFormatDialog(w);
    case WM_CAP_SET_VIDEOFORMAT:
      return OnSetVideoFormat(w, wparam, lparam);
    case WM_CAP_GET_VIDEOFORMAT:
      return OnGetVideoFormat(w, wparam, lparam);
    case WM_CAP_SET_PREVIEW:
      return OnSetPreview(w, wparam != 0);
    case WM_CAP_SET_PREVIEWRATE:
      return OnSetPreviewRate(w, static_cast<UINT>(wparam));
    case WM_CAP_GRAB_FRAME:
      return OnGrabFrame(w);
    case WM_CAP_SET_SEQUENCE_SETUP:
      return SetSequence(w, wparam, lparam);
    case WM_CAP_GET_SEQUENCE_SETUP:
      return GetSequence(w, wparam, lparam);
    case WM_CAP_ABORT:
      // No streaming capture runs in this layer, so there is nothing to stop.
      return w.driver ? TRUE : FALSE;
    case WM_TIMER:
      // Timers with other ids get the default handling.
      if (wparam != kPreviewTimer) break;
      OnPreviewTimer(w);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers the whole client area
    case WM_PAINT:
      OnPaint(w);
      return 0;
    case WM_DESTROY:
      // The window handle still works here and `destroyed` is still false, so StopPreview really
      // kills the timer. At WM_NCDESTROY the flag is set and KillTimer would be skipped.
      StopPreview(w);
      OnDisconnect(w);
      // CaptureWindow has no destructor that deletes the bitmap, so without this call it would
      // leak.
      ReleasePicture(w);
      break;
    default:
      break;
  }
  return DefWindowProcA(w.hwnd, message, wparam, lparam);
}

LRESULT CaptureWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The state must exist before any other handler needs it. The message then carries on through
  // Dispatch to DefWindowProcA, whose result lets the creation continue.
  if (message == WM_NCCREATE) {
    auto* holder = new Holder(std::make_shared<CaptureWindow>());
    (*holder)->hwnd = hwnd;
    (*holder)->sequence = DefaultSequence();
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(holder));
  }
  // Null before WM_NCCREATE and after WM_NCDESTROY, as the extra bytes start out zero; messages at
  // those times get the default handling.
  auto* holder = reinterpret_cast<Holder*>(GetWindowLongPtrA(hwnd, 0));
  if (!holder) return DefWindowProcA(hwnd, message, wparam, lparam);
  // The order matters: `destroyed` is set first, for handlers further up the stack that still hold
  // the state, and the slot is cleared before the holder goes, so that later messages find null.
  // Deleting the holder drops one reference; the state itself lasts until the last such handler
  // returns.
  if (message == WM_NCDESTROY) {
    (*holder)->destroyed = true;
    SetWindowLongPtrA(hwnd, 0, 0);
    delete holder;
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  // A copy for the length of the message: a callback may destroy the window meanwhile.
  const Holder self = *holder;
  return Dispatch(*self, message, wparam, lparam);
}

// Can be called before every window creation, from any thread: the flag lets the registration run
// once.
void RegisterCaptureClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = CaptureWindowProc;
    // Room for the one Holder pointer that CaptureWindowProc keeps at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kCaptureClassName;
    RegisterClassExA(&wc);
  });
}

}  // namespace

// Fields not set here stay zero from the initialiser.
CAPTUREPARMS DefaultSequence() {
  CAPTUREPARMS p{};
  p.dwRequestMicroSecPerFrame = 66667;  // 15 frames a second
  p.wPercentDropForError = 10;
  p.dwIndexSize = 34952;
  p.wNumVideoRequested = 10;
  p.vKeyAbort = VK_ESCAPE;
  p.fAbortLeftMouse = TRUE;
  p.fAbortRightMouse = TRUE;
  p.wTimeLimit = 30;
  p.wStepCaptureAverageFrames = 3;
  return p;
}

// The text belongs to `result`, so a callback that wants to keep it must copy it. The callback may
// also destroy the window or disconnect the driver; a caller that goes on afterwards has to check
// again.
void ReportError(CaptureWindow& w, const DriverResult& result) {
  if (w.on_error && !w.destroyed) w.on_error(w.hwnd, result.error, result.text.c_str());
}

void ReportStatus(CaptureWindow& w, int id, const char* text) {
  if (w.on_status && !w.destroyed) w.on_status(w.hwnd, id, text);
}

}  // namespace platform::capture

// The class must be registered before CreateWindowExA looks it up by name. WM_NCCREATE arrives
// during that call, so a returned window already has its state, with no driver connected yet.
HWND capCreateCaptureWindowA(LPCSTR window_name, DWORD style, int x, int y, int width, int height,
                             HWND parent, int id) {
  platform::capture::RegisterCaptureClass();
  return CreateWindowExA(0, platform::capture::kCaptureClassName, window_name, style, x, y, width,
                         height, parent, reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr,
                         nullptr);
}
