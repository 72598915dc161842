// The application object and the main window on the headless screen: start-up makes one shown,
// painted window titled "main"; the seven lines stand at their places after any paint, however
// large the window; closing the window, with its close box or Alt+F4, ends the message loop
// with status 0.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/my_app.h"
#include "platform/testing/testing.h"
#include "tests/app/instruction_lines.h"

namespace {

using platform::testing::PumpMessages;
using platform::testing::ReadWindowPixels;
using vellumark::apptest::InstructionLinesProblem;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::StartHeadless(1024, 768);
    ASSERT_TRUE(app_.InitInstance());
    ASSERT_NE(app_.m_pMainWnd, nullptr);
    hwnd_ = app_.m_pMainWnd->m_hWnd;
  }
  void TearDown() override {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    PumpMessages();
  }

  CMyApp app_;
  HWND hwnd_ = nullptr;
};

TEST_F(MainWindowTest, StartUpShowsAndPaintsTheWindowTitledMain) {
  EXPECT_TRUE(IsWindowVisible(hwnd_));
  char title[16] = {};
  GetWindowTextA(hwnd_, title, sizeof title);
  EXPECT_STREQ(title, "main");
  // Caption, system menu, sizing border, both boxes; the window system adds clipping of
  // siblings to every top-level window.
  const LONG_PTR style = GetWindowLongA(hwnd_, GWL_STYLE);
  EXPECT_EQ(style & 0x00FF0000, 0x00CF0000);
  EXPECT_EQ(style & (WS_CHILD | WS_POPUP | WS_VISIBLE), WS_VISIBLE);
  EXPECT_EQ(GetWindowLongA(hwnd_, GWL_EXSTYLE), 0);
  EXPECT_EQ(GetParent(hwnd_), nullptr);
  // UpdateWindow painted at once: nothing is left to paint, and the lines are there before the
  // message loop has run.
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(hwnd_, &update, FALSE));
  EXPECT_EQ(InstructionLinesProblem(ReadWindowPixels(hwnd_)), "");
}

TEST_F(MainWindowTest, LinesStayAtTheirPlacesWhateverTheWindowSize) {
  // Small enough to cut every line at the right and the last two off at the bottom; then larger.
  for (SIZE size : {SIZE{300, 240}, SIZE{120, 90}, SIZE{900, 700}}) {
    SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    const platform::testing::Pixels client = ReadWindowPixels(hwnd_);
    RECT rect{};
    GetClientRect(hwnd_, &rect);
    EXPECT_EQ(client.width, rect.right);
    EXPECT_EQ(InstructionLinesProblem(client), "");
  }
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheLoopWithStatusZero) {
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_EQ(app_.m_pMainWnd, nullptr);
}

TEST_F(MainWindowTest, AltF4EndsTheLoopAsTheCloseBoxDoes) {
  // Should the keys not close the window, the loop ends with another status instead of hanging.
  SetTimer(hwnd_, 1, 20000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); });
  platform::testing::PressChord({VK_MENU, VK_F4});
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_EQ(app_.m_pMainWnd, nullptr);
}

}  // namespace
