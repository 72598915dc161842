// The application object and the main window on the headless screen: start-up makes one shown,
// painted window titled "main"; the seven lines stand at their places after any paint, however
// large the window; closing the window, with its close box or Alt+F4, ends the message loop
// with status 0.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/my_app.h"
#include "platform/testing/testing.h"
#include "platform/window/file_drop.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"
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
  // Made with no extended style; the one it has says that it takes dropped files.
  EXPECT_EQ(GetWindowLongA(hwnd_, GWL_EXSTYLE), WS_EX_ACCEPTFILES);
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

TEST_F(MainWindowTest, AFileDragShowsTheHalvesAndLeavesThePaintAsItWas) {
  const platform::testing::Pixels before = ReadWindowPixels(hwnd_);
  RECT client{};
  GetClientRect(hwnd_, &client);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const struct {
    POINT at;
    COLORREF left, right;  // below the frames, inside the margin
  } hovers[] = {
      {{client.right / 4, 100}, face, window},
      {{client.right * 3 / 4, 300}, window, face},
  };
  for (const auto& hover : hovers) {
    POINT screen = hover.at;
    ClientToScreen(hwnd_, &screen);
    platform::window::NoteFileDragOver(hwnd_, screen);
    PumpMessages();
    const platform::testing::Pixels shown = ReadWindowPixels(hwnd_);
    EXPECT_EQ(shown.ColorAt(client.right / 4, client.bottom - 3), hover.left);
    EXPECT_EQ(shown.ColorAt(client.right * 3 / 4, client.bottom - 3), hover.right);
    EXPECT_NE(InstructionLinesProblem(shown), "");
  }
  platform::window::NoteFileDragLeave(hwnd_);
  PumpMessages();
  const platform::testing::Pixels after = ReadWindowPixels(hwnd_);
  EXPECT_EQ(InstructionLinesProblem(after), "");
  EXPECT_TRUE(after.width == before.width && after.height == before.height &&
              after.bgrx == before.bgrx)
      << "the window does not look as it did before the drag";
}

TEST_F(MainWindowTest, DroppedFilesWaitWhileTheWindowIsDisabled) {
  // As while the dialog of a click is up: the conversion of a drop waits for the window to be
  // enabled, so that its message boxes never come over that dialog.
  vellumark::testing::TestFolder folder;
  const std::string picture = folder / "dropped.png";
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(60, 40), picture);
  RECT client{};
  GetClientRect(hwnd_, &client);
  POINT right{client.right * 3 / 4, 50};
  ClientToScreen(hwnd_, &right);
  EnableWindow(hwnd_, FALSE);
  ASSERT_TRUE(platform::window::DeliverDroppedFiles(hwnd_, right, {picture}));
  PumpMessages();
  EXPECT_FALSE(vellumark::testing::FileExists(picture + ".EPS2"));
  EnableWindow(hwnd_, TRUE);
  PumpMessages();
  EXPECT_TRUE(vellumark::testing::FileExists(picture + ".EPS2"));
}

}  // namespace
