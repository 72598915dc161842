// A CFrameWnd subclass with a message map: its handlers get WM_CREATE, the mouse buttons and
// WM_PAINT; everything else reaches the default procedure; the default frame class's looks.
#include <gtest/gtest.h>

#include <functional>

#include "framework_test_support.h"

namespace framework_test {
namespace {

class FrameWindowTest : public HeadlessTest {};

TEST_F(FrameWindowTest, MappedMessagesReachTheirHandlers) {
  FrameLog log;
  auto* frame = new RecordingFrame(log);
  ASSERT_NE(frame->m_hWnd, nullptr);
  EXPECT_EQ(log.messages, std::vector<UINT>{WM_CREATE});
  EXPECT_EQ(log.created_title, "main");

  frame->ShowWindow(SW_SHOWNORMAL);
  frame->UpdateWindow();
  EXPECT_EQ(log.paints, 1);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(frame->m_hWnd, &update, FALSE));  // Default() validated

  const POINT origin = ClientOrigin(frame->m_hWnd);
  platform::testing::Click({origin.x + 50, origin.y + 60});
  platform::testing::PumpMessages();
  EXPECT_EQ(log.messages.back(), static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(log.last_point, CPoint(50, 60));
  EXPECT_TRUE(log.last_flags & MK_LBUTTON);

  platform::testing::Click({origin.x + 7, origin.y + 9}, platform::input::Button::Right);
  platform::testing::PumpMessages();
  EXPECT_EQ(log.messages.back(), static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(log.last_point, CPoint(7, 9));

  // A posted WM_PAINT is an ordinary message and reaches OnPaint again.
  frame->PostMessage(WM_PAINT);
  platform::testing::PumpMessages();
  EXPECT_EQ(log.paints, 2);
  frame->DestroyWindow();
}

TEST_F(FrameWindowTest, UnmappedMessagesGoToTheDefaultProcedure) {
  FrameLog log;
  auto* frame = new RecordingFrame(log);
  HWND hwnd = frame->m_hWnd;
  frame->SetWindowText("renamed");
  CString title;
  frame->GetWindowText(title);
  EXPECT_STREQ(title, "renamed");
  EXPECT_EQ(frame->GetWindowTextLength(), 7);

  // Closing: the default procedure destroys the window, and the frame object deletes itself.
  ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
  platform::testing::PumpMessages();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(log.deleted);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(FrameWindowTest, DefaultClassIsWhiteWithAnArrowAndClientDcDrawsOnIt) {
  WNDCLASSEXA wc{};
  ASSERT_TRUE(GetClassInfoExA(nullptr, CFrameWnd::DefaultClassName(), &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));

  FrameLog log;
  auto* frame = new RecordingFrame(log);
  EXPECT_EQ(frame->GetStyle() & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  // What OnPaint draws through CClientDC before the default paint handling stays on the first
  // show and after a resize (the class redraws whole on resizing), as on the platform, whose
  // window system erases exposed backgrounds before WM_PAINT comes.
  const std::function<void()> repaints[] = {
      [&] {
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->UpdateWindow();
      },
      [&] {
        frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
        platform::testing::PumpMessages();
      },
  };
  for (const auto& repaint : repaints) {
    const int paints = log.paints;
    repaint();
    EXPECT_EQ(log.paints, paints + 1);
    const platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(frame->m_hWnd);
    ASSERT_GT(pixels.width, 400);
    EXPECT_EQ(pixels.ColorAt(pixels.width - 5, pixels.height - 5), RGB(255, 255, 255));
    // The instruction line went through CClientDC::TextOut in the default black.
    bool text_drawn = false;
    for (int y = 30; y < 45; ++y) {
      for (int x = 10; x < 200; ++x) text_drawn |= pixels.ColorAt(x, y) == RGB(0, 0, 0);
    }
    EXPECT_TRUE(text_drawn);
  }
  frame->DestroyWindow();
}

}  // namespace
}  // namespace framework_test
