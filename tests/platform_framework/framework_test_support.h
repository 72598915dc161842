// A headless screen per test and a frame window whose message map records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/framework/framework.h"
#include "platform/testing/testing.h"

namespace framework_test {

// What a RecordingFrame saw; it outlives the frame, which deletes itself.
struct FrameLog {
  std::vector<UINT> messages;  // the handled messages, in order
  std::string created_title;
  CPoint last_point;
  UINT last_flags = 0;
  int paints = 0;
  int clicks_on_6001 = 0;
  bool deleted = false;
};

// A frame made with the default class (title "main"), with a map of WM_CREATE,
// WM_LBUTTONDOWN, WM_RBUTTONDOWN and WM_PAINT (which draws a line of text) plus a button click.
class RecordingFrame : public CFrameWnd {
 public:
  explicit RecordingFrame(FrameLog& log, DWORD style = WS_OVERLAPPEDWINDOW);
  ~RecordingFrame() override;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnPaint();
  void OnPreviewClicked();

  FrameLog& log_;

  DECLARE_MESSAGE_MAP()
};

// The client area's top-left corner on the screen.
POINT ClientOrigin(HWND hwnd);

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace framework_test
