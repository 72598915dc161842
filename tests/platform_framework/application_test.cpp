// CWinApp's run: InitInstance, the message loop with idle time, and the end when the main
// window is destroyed.
#include <gtest/gtest.h>

#include "framework_test_support.h"

namespace framework_test {
namespace {

class TestApp : public CWinApp {
 public:
  enum class Start { MainWindowClosedAtOnce, NoMainWindow, Fails };
  TestApp(Start start, FrameLog& log) : start_(start), log_(log) {}

  BOOL InitInstance() override {
    if (start_ == Start::Fails) return FALSE;
    if (start_ == Start::NoMainWindow) return TRUE;
    auto* frame = new RecordingFrame(log_);
    m_pMainWnd = frame;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
  }
  // The first idle time closes the main window, as a user would.
  BOOL OnIdle(LONG count) override {
    if (++idle_calls == 1 && m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE);
    return CWinApp::OnIdle(count);
  }

  int idle_calls = 0;

 private:
  Start start_;
  FrameLog& log_;
};

class ApplicationTest : public HeadlessTest {};

TEST_F(ApplicationTest, RunEndsWhenTheMainWindowIsDestroyed) {
  FrameLog log;
  TestApp app(TestApp::Start::MainWindowClosedAtOnce, log);
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(platform::framework::RunApplication(app), 0);
  EXPECT_TRUE(log.deleted);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_GE(app.idle_calls, 1);
  EXPECT_EQ(log.paints, 1);
  // The loop took the WM_QUIT: nothing is left for anyone else.
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(ApplicationTest, WithoutAMainWindowOrWhenStartFailsRunReturnsAtOnce) {
  FrameLog log;
  TestApp no_window(TestApp::Start::NoMainWindow, log);
  EXPECT_EQ(platform::framework::RunApplication(no_window), 0);
  TestApp fails(TestApp::Start::Fails, log);
  EXPECT_EQ(platform::framework::RunApplication(fails), 0);
  EXPECT_EQ(fails.idle_calls, 0);
}

TEST_F(ApplicationTest, NameDefaultsToTheExecutable) {
  FrameLog log;
  TestApp unnamed(TestApp::Start::Fails, log);
  EXPECT_STREQ(unnamed.m_pszAppName, "platform_framework_test");
  EXPECT_EQ(unnamed.m_nCmdShow, SW_SHOWNORMAL);
}

}  // namespace
}  // namespace framework_test
