// Helpers for the capture layer's tests: a fixture with a fresh headless screen, no drivers but
// the ones a test installs and an empty clipboard; callbacks that record what they were called
// with (and on which thread); frames and formats to script; the CF_DIB on the clipboard read
// back as pixels.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/testing/fake_capture_driver.h"

namespace capture_test {

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

struct CallbackCall {
  HWND hwnd;
  int id;  // error and status callbacks
  std::string text;
  std::vector<BYTE> frame;  // frame callback: the bytes it was shown
  DWORD thread;
};

// What the recording callbacks saw, from every thread.
struct Recorded {
  std::mutex mutex;
  std::vector<CallbackCall> errors;
  std::vector<CallbackCall> statuses;
  std::vector<CallbackCall> frames;
};
Recorded& Calls();
void ClearCalls();
std::size_t FrameCalls();
LRESULT RecordError(HWND hwnd, int id, LPCSTR text);
LRESULT RecordStatus(HWND hwnd, int id, LPCSTR text);
LRESULT RecordFrame(HWND hwnd, LPVIDEOHDR header);

// A hidden capture window with the recording callbacks registered; destroyed with the object.
class CaptureWindow {
 public:
  explicit CaptureWindow(HWND parent = nullptr, DWORD style = WS_POPUP, RECT place = {0, 0, 1, 1});
  ~CaptureWindow();
  CaptureWindow(const CaptureWindow&) = delete;
  CaptureWindow& operator=(const CaptureWindow&) = delete;
  operator HWND() const { return hwnd_; }
  LRESULT Send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return SendMessageA(hwnd_, message, wparam, lparam);
  }

 private:
  HWND hwnd_;
};

// A bottom-up DIB's bytes built from picture rows given top row first, each row a list of
// blue, green, red triples; rows padded to 4 bytes.
std::vector<BYTE> Rgb24Rows(const std::vector<std::vector<BYTE>>& top_down_rows);

// The CF_DIB on the clipboard, as its header and its pixels (top row first, 0x00RRGGBB).
struct ClipboardDib {
  bool present = false;
  BITMAPINFOHEADER header{};
  std::size_t block_size = 0;
  std::vector<std::vector<COLORREF>> rows;  // COLORREF: 0x00BBGGRR
};
ClipboardDib ReadClipboardDib();

// Pumps the calling thread's messages, a few at a time, until `done` or `timeout_ms`; the
// result of `done`.
bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 10000);

}  // namespace capture_test
