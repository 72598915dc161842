// The testing API itself: PNG screenshots of a window, scripted message-box answers, and
// pumping that ends even while a window never validates.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/testing.h"
#include "window_test_support.h"

namespace {

using namespace window_test;
namespace testing_api = platform::testing;

// The tests call the testing API directly and judge it by its return values, the saved file's raw
// bytes or the recording class's log. The message-box and pumping tests also depend on state that
// outlives a single call: the list of recorded boxes and the thread's message queue.
class TestingApi : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

// Joins four bytes, highest first, as PNG stores its integers: hex 00 00 00 25 gives 37. The cast
// keeps bytes from 0x80 up from being sign-extended over the rest. The caller must ensure that
// four bytes exist from `at` on.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST_F(TestingApi, SavesAWindowsClientAreaAsPng) {
  ScopedWindow top(MakeTopLevel({0, 0, 100, 80}, WS_POPUP | WS_VISIBLE));
  HWND child = MakeChild(top, {10, 10, 47, 31}, 1);
  testing_api::PumpMessages();
  const std::string path = std::string(VELLUMARK_BINARY_DIR) + "/platform_window_child.png";
  // A picture left by an earlier run must not pass for this one's.
  std::remove(path.c_str());
  ASSERT_TRUE(testing_api::SaveWindowPng(child, path));
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The signature takes 8 bytes and the IHDR chunk 25 (4 + 4 + 13 + 4), so this size keeps the
  // reads below in range.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // The width sits after signature, chunk length and type, at 8 + 4 + 4 = 16, and is 47 - 10 = 37;
  // the height is 31 - 10 = 21.
  EXPECT_EQ(BigEndian(bytes, 16), 37u);
  EXPECT_EQ(BigEndian(bytes, 20), 21u);
  EXPECT_FALSE(testing_api::SaveWindowPng(reinterpret_cast<HWND>(0x1), path))
      << "no window, no picture";
}

TEST_F(TestingApi, MessageBoxesTakeScriptedAnswersAndAreRecorded) {
  testing_api::ClearMessageBoxes();
  testing_api::ScriptMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(testing_api::AnswerMessageBox(nullptr, "first", "Error", MB_OK), IDCANCEL);
  EXPECT_EQ(testing_api::AnswerMessageBox(nullptr, "second", "Error", MB_OK), std::nullopt)
      << "without a script the box is shown for real";
  testing_api::SetStandingMessageBoxAnswer(IDOK);
  EXPECT_EQ(testing_api::AnswerMessageBox(nullptr, "third", "Caption", MB_OKCANCEL), IDOK);
  const auto boxes = testing_api::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "first");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[1].answer, std::nullopt);
  EXPECT_EQ(boxes[2].type, MB_OKCANCEL);
  testing_api::ClearMessageBoxes();
  EXPECT_TRUE(testing_api::RecordedMessageBoxes().empty());
}

TEST_F(TestingApi, PumpingEndsWhileAWindowNeverValidates) {
  // Answering WM_PAINT without BeginPaint or ValidateRect leaves the update region in place, so
  // both windows stay due for painting.
  SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_PAINT) return 0;
    return std::nullopt;
  });
  ScopedWindow stubborn(MakeTopLevel({0, 0, 50, 50}, WS_POPUP | WS_VISIBLE));
  ScopedWindow second(MakeTopLevel({60, 0, 110, 50}, WS_POPUP | WS_VISIBLE));
  PostMessageA(stubborn, WM_USER, 0, 0);
  PostQuitMessage(3);
  testing_api::PumpMessages();
  EXPECT_EQ(Log().Of(stubborn, WM_PAINT).size(), 1u);
  EXPECT_EQ(Log().Of(second, WM_PAINT).size(), 1u) << "one window's paints starve no other";
  EXPECT_EQ(Log().Of(stubborn, WM_USER).size(), 1u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is kept";
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
