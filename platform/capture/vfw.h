// Video capture windows under the platform's names: capCreateCaptureWindowA makes a window of
// the layer's capture class, which talks to a capture driver (driver indices 0 to 9) through
// its WM_CAP_* messages, shows the driver's live preview, grabs frames and hands them to the
// registered callbacks, synchronously on the window's own thread.
//
// The drivers behind the indices are V4L2 video devices (the first capture-capable nodes of
// /dev/video0 ... /dev/video9, in order), unless a program or test installed drivers of its own
// (capture_drivers.h), which then take the table over.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/types.h"
#include "platform/window/messages.h"

// Messages of a capture window (the ANSI form where there are two).
constexpr UINT WM_CAP_START = WM_USER;
constexpr UINT WM_CAP_SET_CALLBACK_ERRORA = WM_CAP_START + 2;
constexpr UINT WM_CAP_SET_CALLBACK_STATUSA = WM_CAP_START + 3;
constexpr UINT WM_CAP_SET_CALLBACK_FRAME = WM_CAP_START + 5;
constexpr UINT WM_CAP_GET_USER_DATA = WM_CAP_START + 8;
constexpr UINT WM_CAP_SET_USER_DATA = WM_CAP_START + 9;
constexpr UINT WM_CAP_DRIVER_CONNECT = WM_CAP_START + 10;
constexpr UINT WM_CAP_DRIVER_DISCONNECT = WM_CAP_START + 11;
constexpr UINT WM_CAP_DRIVER_GET_CAPS = WM_CAP_START + 14;
constexpr UINT WM_CAP_EDIT_COPY = WM_CAP_START + 30;
constexpr UINT WM_CAP_DLG_VIDEOFORMAT = WM_CAP_START + 41;
constexpr UINT WM_CAP_GET_VIDEOFORMAT = WM_CAP_START + 44;
constexpr UINT WM_CAP_SET_VIDEOFORMAT = WM_CAP_START + 45;
constexpr UINT WM_CAP_SET_PREVIEW = WM_CAP_START + 50;
constexpr UINT WM_CAP_SET_PREVIEWRATE = WM_CAP_START + 52;
constexpr UINT WM_CAP_GRAB_FRAME = WM_CAP_START + 60;
constexpr UINT WM_CAP_SET_SEQUENCE_SETUP = WM_CAP_START + 64;
constexpr UINT WM_CAP_GET_SEQUENCE_SETUP = WM_CAP_START + 65;
constexpr UINT WM_CAP_ABORT = WM_CAP_START + 69;
static_assert(WM_CAP_SET_CALLBACK_ERRORA == 1026 && WM_CAP_GET_VIDEOFORMAT == 1068 &&
              WM_CAP_SET_VIDEOFORMAT == 1069 &&
              WM_CAP_ABORT == 1093);

// What a connected driver offers. The four handle fields are 32 bits wide here, as on the
// platform's 32-bit build, so that the record keeps its 44 bytes.
struct CAPDRIVERCAPS {
  UINT wDeviceIndex;  // the driver index the window is connected to
  BOOL fHasOverlay;
  BOOL fHasDlgVideoSource;
  BOOL fHasDlgVideoFormat;
  BOOL fHasDlgVideoDisplay;
  BOOL fCaptureInitialized;
  BOOL fDriverSuppliesPalettes;
  DWORD hVideoIn;
  DWORD hVideoOut;
  DWORD hVideoExtIn;
  DWORD hVideoExtOut;
};
static_assert(sizeof(CAPDRIVERCAPS) == 44);
using LPCAPDRIVERCAPS = CAPDRIVERCAPS*;

// The parameters of streaming capture. A window keeps its own copy; this layer does no
// streaming capture, so only the values set are kept and read back.
struct CAPTUREPARMS {
  DWORD dwRequestMicroSecPerFrame;
  BOOL fMakeUserHitOKToCapture;
  UINT wPercentDropForError;
  BOOL fYield;
  DWORD dwIndexSize;
  UINT wChunkGranularity;
  BOOL fUsingDOSMemory;
  UINT wNumVideoRequested;
  BOOL fCaptureAudio;
  UINT wNumAudioRequested;
  UINT vKeyAbort;
  BOOL fAbortLeftMouse;
  BOOL fAbortRightMouse;
  BOOL fLimitEnabled;
  UINT wTimeLimit;
  BOOL fMCIControl;
  BOOL fStepMCIDevice;
  DWORD dwMCIStartTime;
  DWORD dwMCIStopTime;
  BOOL fStepCaptureAt2x;
  UINT wStepCaptureAverageFrames;
  DWORD dwAudioBufferSize;
  BOOL fDisableWriteCache;
  UINT AVStreamMaster;
};
static_assert(sizeof(CAPTUREPARMS) == 96);
using LPCAPTUREPARMS = CAPTUREPARMS*;

// One frame handed to the frame callback: the bytes as the driver delivered them, in the
// format WM_CAP_GET_VIDEOFORMAT describes. Pointer-sized fields are 64-bit on this build.
struct VIDEOHDR {
  BYTE* lpData;
  DWORD dwBufferLength;
  DWORD dwBytesUsed;
  DWORD dwTimeCaptured;  // milliseconds since the driver was connected
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD_PTR dwReserved[4];
};
static_assert(offsetof(VIDEOHDR, dwBytesUsed) == 12 && offsetof(VIDEOHDR, dwFlags) == 32 &&
              sizeof(VIDEOHDR) == 72);
using LPVIDEOHDR = VIDEOHDR*;

constexpr DWORD VHDR_DONE = 0x00000001;
constexpr DWORD VHDR_PREPARED = 0x00000002;
constexpr DWORD VHDR_INQUEUE = 0x00000004;
constexpr DWORD VHDR_KEYFRAME = 0x00000008;

// Callbacks. Each runs on the capture window's thread while it handles the message that caused
// it; a callback registered with 0 is removed.
using CAPERRORCALLBACKA = LRESULT (*)(HWND capture_window, int id, LPCSTR text);
using CAPSTATUSCALLBACKA = LRESULT (*)(HWND capture_window, int id, LPCSTR text);
using CAPVIDEOCALLBACK = LRESULT (*)(HWND capture_window, LPVIDEOHDR header);

// Error numbers the capture window reports through the error callback, with a text.
constexpr int IDS_CAP_OUTOFMEM = 402;
constexpr int IDS_CAP_DRIVER_ERROR = 418;
constexpr int IDS_CAP_VIDEO_OPEN_ERROR = 424;
constexpr int IDS_CAP_VIDEO_SIZE_ERROR = 428;
constexpr int IDS_CAP_NO_FRAME_CAP_ERROR = 434;
// Status numbers reported through the status callback around a grab.
constexpr int IDS_CAP_BEGIN = 300;
constexpr int IDS_CAP_END = 301;

// Compression codes of packed YUV frames (biCompression): four characters, first in the low byte.
constexpr DWORD MakeFourCC(char a, char b, char c, char d) {
  return static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
         (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) |
         (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}
constexpr DWORD kFourCCYuy2 = MakeFourCC('Y', 'U', 'Y', '2');
constexpr DWORD kFourCCYuyv = MakeFourCC('Y', 'U', 'Y', 'V');
constexpr DWORD kFourCCUyvy = MakeFourCC('U', 'Y', 'V', 'Y');

// A capture window of the layer's class on the calling thread: WS_POPUP or WS_CHILD of
// `parent`, any size; nullptr when it cannot be made.
HWND capCreateCaptureWindowA(LPCSTR window_name, DWORD style, int x, int y, int width, int height,
                             HWND parent, int id);

// The name and version of the driver at `driver_index` (0 to 9), each cut to its buffer and
// NUL-terminated; FALSE when there is none.
BOOL capGetDriverDescriptionA(UINT driver_index, LPSTR name, int name_size, LPSTR version,
                              int version_size);
