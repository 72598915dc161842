/*
 * Records what window messages do to a test frame: the message map routes each mapped message to a
 * handler that writes into a log owned by the caller, and the message handlers then pass on to
 * default handling. Even the destructor writes to that log. The fixture starts a headless screen
 * before each test and afterwards destroys the thread's remaining top-level windows.
 */
#include "framework_test_support.h"

#include "platform/window/window_query.h"

namespace framework_test {

BEGIN_MESSAGE_MAP(RecordingFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_PAINT()
  ON_BN_CLICKED(6001, OnPreviewClicked)
END_MESSAGE_MAP()

RecordingFrame::RecordingFrame(FrameLog& log, DWORD style) : log_(log) {
  // WM_CREATE arrives while Create is still running, so log_ has to be bound before this call.
  Create(nullptr, "main", style);
}

RecordingFrame::~RecordingFrame() { log_.deleted = true; }

int RecordingFrame::OnCreate(LPCREATESTRUCTA cs) {
  log_.messages.push_back(WM_CREATE);
  log_.created_title = cs->lpszName;
  return Default() == -1 ? -1 : 0;
}

void RecordingFrame::OnLButtonDown(UINT flags, CPoint point) {
  log_.messages.push_back(WM_LBUTTONDOWN);
  log_.last_flags = flags;
  log_.last_point = point;
  CFrameWnd::OnLButtonDown(flags, point);
}

void RecordingFrame::OnRButtonDown(UINT flags, CPoint point) {
  log_.messages.push_back(WM_RBUTTONDOWN);
  log_.last_flags = flags;
  log_.last_point = point;
  CFrameWnd::OnRButtonDown(flags, point);
}

void RecordingFrame::OnPaint() {
  log_.messages.push_back(WM_PAINT);
  ++log_.paints;
  CClientDC dc(this);
  dc.TextOut(10, 30, "------Click to open an image file.------");
  CWnd::OnPaint();
}

void RecordingFrame::OnPreviewClicked() { ++log_.clicks_on_6001; }

POINT ClientOrigin(HWND hwnd) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return origin;
}

void HeadlessTest::SetUp() { platform::testing::StartHeadless(1024, 768); }

void HeadlessTest::TearDown() {
  for (HWND top : platform::window::TopLevelWindows()) {
    // DestroyWindow works only on windows of the calling thread, so those of other threads are
    // skipped.
    if (GetWindowThreadProcessId(top, nullptr) == GetCurrentThreadId()) DestroyWindow(top);
  }
  platform::testing::PumpMessages();
  CWnd::DeleteTempMap();
}

}  // namespace framework_test
