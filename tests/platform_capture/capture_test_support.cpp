/*
 * Gives each capture test a known starting state and turns what the capture layer does into plain
 * data that a test can compare. The fixture clears drivers and clipboard around each test, and
 * SetUp also empties one process-wide record. The callbacks that CaptureWindow registers append to
 * that record under its mutex, because they may run on a thread other than the test's. Rgb24Rows
 * and ReadClipboardDib translate between picture order and the bottom-up rows of a DIB, and
 * PumpUntil keeps messages flowing while a test waits.
 */
#include "capture_test_support.h"

#include <chrono>
#include <cstring>

#include "platform/testing/testing.h"

namespace capture_test {

namespace {

void EmptyTheClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

}  // namespace

void CaptureTest::SetUp() {
  platform::testing::StartHeadless();
  platform::capture::RemoveInstalledCaptureDrivers();
  // An empty index installed keeps the machine's own cameras out of every test.
  platform::capture::InstallCaptureDriver(9, nullptr);
  EmptyTheClipboard();
  ClearCalls();
}

void CaptureTest::TearDown() {
  platform::capture::RemoveInstalledCaptureDrivers();
  EmptyTheClipboard();
}

// Allocated on first use and never deleted, so a callback that runs late, even during program
// exit, still finds a live mutex.
Recorded& Calls() {
  static Recorded* recorded = new Recorded;
  return *recorded;
}

void ClearCalls() {
  Recorded& r = Calls();
  std::lock_guard lock(r.mutex);
  r.errors.clear();
  r.statuses.clear();
  r.frames.clear();
}

std::size_t FrameCalls() {
  Recorded& r = Calls();
  std::lock_guard lock(r.mutex);
  return r.frames.size();
}

// A null text is recorded as an empty string, since a std::string cannot be built from a null
// pointer.
LRESULT RecordError(HWND hwnd, int id, LPCSTR text) {
  Recorded& r = Calls();
  std::lock_guard lock(r.mutex);
  r.errors.push_back({hwnd, id, text ? text : "", {}, GetCurrentThreadId()});
  return TRUE;
}

LRESULT RecordStatus(HWND hwnd, int id, LPCSTR text) {
  Recorded& r = Calls();
  std::lock_guard lock(r.mutex);
  r.statuses.push_back({hwnd, id, text ? text : "", {}, GetCurrentThreadId()});
  return TRUE;
}

LRESULT RecordFrame(HWND hwnd, LPVIDEOHDR header) {
  Recorded& r = Calls();
  std::lock_guard lock(r.mutex);
  // Copies dwBytesUsed bytes during the call, so the record does not depend on the header's buffer
  // afterwards.
  r.frames.push_back({hwnd, 0, "", std::vector<BYTE>(header->lpData, header->lpData + header->dwBytesUsed),
                      GetCurrentThreadId()});
  return TRUE;
}

CaptureWindow::CaptureWindow(HWND parent, DWORD style, RECT place)
    : hwnd_(capCreateCaptureWindowA(nullptr, style, place.left, place.top, place.right - place.left,
                                    place.bottom - place.top, parent, 0)) {
  EXPECT_NE(hwnd_, nullptr);
  Send(WM_CAP_SET_CALLBACK_ERRORA, 0, reinterpret_cast<LPARAM>(RecordError));
  Send(WM_CAP_SET_CALLBACK_STATUSA, 0, reinterpret_cast<LPARAM>(RecordStatus));
  Send(WM_CAP_SET_CALLBACK_FRAME, 0, reinterpret_cast<LPARAM>(RecordFrame));
}

CaptureWindow::~CaptureWindow() {
  // A test or a callback may already have destroyed the window.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

std::vector<BYTE> Rgb24Rows(const std::vector<std::vector<BYTE>>& top_down_rows) {
  std::vector<BYTE> bytes;
  for (auto it = top_down_rows.rbegin(); it != top_down_rows.rend(); ++it) {
    // Padding by the total size works because the earlier rows already end on a multiple of 4: a
    // row of 6 bytes grows to 8.
    bytes.insert(bytes.end(), it->begin(), it->end());
    while (bytes.size() % 4 != 0) bytes.push_back(0);
  }
  return bytes;
}

ClipboardDib ReadClipboardDib() {
  ClipboardDib dib;
  if (!OpenClipboard(nullptr)) return dib;
  HANDLE block = GetClipboardData(CF_DIB);
  if (block) {
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    dib.block_size = GlobalSize(block);
    if (bytes && dib.block_size >= sizeof(BITMAPINFOHEADER)) {
      std::memcpy(&dib.header, bytes, sizeof(dib.header));
      const int w = dib.header.biWidth, h = dib.header.biHeight;
      // Rounds the row up to 4 bytes: for w = 2, (6 + 3) & ~3 = 8.
      const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
      if (dib.header.biBitCount == 24 && w > 0 && h > 0 &&
          sizeof(BITMAPINFOHEADER) + stride * h <= dib.block_size) {
        dib.present = true;
        for (int y = 0; y < h; ++y) {
          // Stored rows run bottom-up: with h = 2, picture row 0 is stored row 1.
          const BYTE* row = bytes + sizeof(BITMAPINFOHEADER) + (h - 1 - y) * stride;
          std::vector<COLORREF> pixels;
          for (int x = 0; x < w; ++x) pixels.push_back(RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
          dib.rows.push_back(std::move(pixels));
        }
      }
    }
    GlobalUnlock(block);
  }
  CloseClipboard();
  return dib;
}

// Tests `done` before the deadline, so a condition already met succeeds without pumping anything.
bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // A bounded round of messages: a preview slower than its own rate (as under a sanitizer)
    // always has a timer due, and a pump that ran until nothing waits would never come back.
    MSG msg;
    for (int i = 0; i < 20 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(1);
  }
  return true;
}

}  // namespace capture_test
