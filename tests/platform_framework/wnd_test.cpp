// CWnd's handle map and subclassing, CButton and CStatic made as children of a frame, and
// ScreenToClient on rectangles of mirrored windows.
#include <gtest/gtest.h>

#include "framework_test_support.h"

namespace framework_test {
namespace {

class WndTest : public HeadlessTest {};

TEST_F(WndTest, ControlsAreCreatedBoundAndStillWorkThroughTheObject) {
  FrameLog log;
  auto* frame = new RecordingFrame(log);
  frame->ShowWindow(SW_SHOWNORMAL);
  CButton check;
  ASSERT_TRUE(check.Create("&Preview", 0x50010003, CRect(20, 20, 120, 40), frame, 6001));
  CStatic pane;
  ASSERT_TRUE(pane.Create(nullptr, 0x5000020E, CRect(20, 60, 120, 160), frame, 6003));

  RECT r;
  char name[32];
  GetClassNameA(check.m_hWnd, name, sizeof name);
  EXPECT_STREQ(name, "Button");
  EXPECT_EQ(check.GetStyle(), 0x50010003u);
  EXPECT_EQ(check.GetDlgCtrlID(), 6001);
  EXPECT_EQ(frame->GetDlgItem(6001), &check);  // the bound object, not a wrapper
  EXPECT_EQ(frame->GetDlgItem(6003), &pane);
  EXPECT_EQ(check.GetParent(), frame);
  EXPECT_TRUE(check.SetWindowPos(&CWnd::wndTop, 0, 0, 150, 22, SWP_NOMOVE));
  check.GetClientRect(&r);
  EXPECT_EQ(CRect(r), CRect(0, 0, 150, 22));

  check.SetCheck(BST_CHECKED);
  EXPECT_EQ(check.GetCheck(), static_cast<int>(BST_CHECKED));
  // A click goes through the object's procedure to the button's own, which toggles and tells
  // the frame.
  check.GetWindowRect(&r);
  platform::testing::Click({r.left + 5, (r.top + r.bottom) / 2});
  platform::testing::PumpMessages();
  EXPECT_EQ(check.GetCheck(), static_cast<int>(BST_UNCHECKED));
  EXPECT_EQ(log.clicks_on_6001, 1);
  frame->DestroyWindow();
  EXPECT_EQ(check.m_hWnd, nullptr);  // the frame took its children along
}

TEST_F(WndTest, WrappersAttachAndSubclassing) {
  HWND button = CreateWindowExA(0, "Button", "raw", WS_POPUP | WS_VISIBLE, 0, 0, 80, 20, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(button), nullptr);
  CWnd* wrapper = CWnd::FromHandle(button);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->m_hWnd, button);
  EXPECT_EQ(CWnd::FromHandle(button), wrapper);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

  const LONG_PTR own_proc = GetWindowLongA(button, GWL_WNDPROC);
  {
    CWnd object;
    ASSERT_TRUE(object.SubclassWindow(button));
    EXPECT_EQ(CWnd::FromHandle(button), &object);
    EXPECT_NE(GetWindowLongA(button, GWL_WNDPROC), own_proc);
    EXPECT_FALSE(CWnd().Attach(button));  // one object per window
    EXPECT_EQ(object.Detach(), button);
  }
  EXPECT_EQ(GetWindowLongA(button, GWL_WNDPROC), own_proc);
  EXPECT_TRUE(IsWindow(button));  // a detached object leaves its window alone
  {
    CWnd owner_of_window;
    owner_of_window.Attach(button);
  }
  EXPECT_FALSE(IsWindow(button));  // an object destroys the window still bound to it
}

TEST_F(WndTest, ScreenToClientSwapsLeftAndRightInMirroredWindows) {
  for (const DWORD ex_style : {DWORD{0}, WS_EX_LAYOUTRTL}) {
    SCOPED_TRACE(ex_style);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(ex_style, CFrameWnd::DefaultClassName(), "layout",
                             WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr));
    POINT a{110, 120}, b{150, 130};
    ::ScreenToClient(wnd.m_hWnd, &a);
    ::ScreenToClient(wnd.m_hWnd, &b);
    CRect rect(110, 120, 150, 130);
    wnd.ScreenToClient(&rect);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.bottom, 30);
    EXPECT_EQ(rect.left, std::min(a.x, b.x));
    EXPECT_EQ(rect.right, std::max(a.x, b.x));
    EXPECT_EQ(rect.Width(), 40);
    if (ex_style & WS_EX_LAYOUTRTL) {
      EXPECT_GT(a.x, b.x);  // x runs leftwards from the right edge
    } else {
      EXPECT_EQ(rect, CRect(10, 20, 50, 30));
    }
    // And back: the rectangle form of ClientToScreen swaps the same way.
    wnd.ClientToScreen(&rect);
    EXPECT_EQ(rect, CRect(110, 120, 150, 130));
  }
}

}  // namespace
}  // namespace framework_test
