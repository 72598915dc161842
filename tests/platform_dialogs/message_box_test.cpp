// MessageBoxA from a thread of its own: answered by the testing API without a window, or shown
// for real and answered with injected keys and clicks while the test thread keeps handling the
// messages sent to it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "dialog_test_support.h"
#include "platform/window/window_query.h"
#include "tests/support/reference_image.h"

namespace dialogs_test {
namespace {

using platform::testing::PressKey;

// One MessageBoxA call on a thread made with CreateThread.
class BoxThread {
 public:
  BoxThread(HWND owner, std::string text, std::string caption, UINT type)
      : owner_(owner), text_(std::move(text)), caption_(std::move(caption)), type_(type) {
    thread_ = CreateThread(nullptr, 0, &BoxThread::Main, this, 0, &thread_id_);
  }
  ~BoxThread() {
    Finish();
    CloseHandle(thread_);
  }

  DWORD thread_id() const { return thread_id_; }
  int result() const { return result_.load(); }

  // Waits for the call to return, handling this thread's messages meanwhile; false after
  // five seconds.
  bool Finish() {
    for (int i = 0; i < 1000; ++i) {
      platform::testing::PumpMessages();
      if (WaitForSingleObject(thread_, 5) == WAIT_OBJECT_0) return true;
    }
    return false;
  }

  // The box's window once it is shown and its thread waits for input; nullptr after 5 s.
  HWND WaitForBox() {
    for (int i = 0; i < 1000; ++i) {
      platform::testing::PumpMessages();
      for (HWND top : platform::window::TopLevelWindows()) {
        platform::window::TopLevelInfo info;
        if (platform::window::QueryTopLevel(top, &info) && info.visible &&
            info.thread_id == thread_id_ && info.title == caption_) {
          WaitIdle();
          return top;
        }
      }
      Sleep(5);
    }
    return nullptr;
  }

  void WaitIdle() {
    for (int i = 0; i < 200; ++i) {
      platform::testing::PumpMessages();
      if (platform::testing::WaitForThreadIdle(thread_id_, 25)) return;
    }
  }

 private:
  static DWORD Main(LPVOID self) {
    auto* box = static_cast<BoxThread*>(self);
    box->result_ = MessageBoxA(box->owner_, box->text_.c_str(), box->caption_.c_str(), box->type_);
    return 0;
  }

  HWND owner_;
  std::string text_, caption_;
  UINT type_;
  HANDLE thread_ = nullptr;
  DWORD thread_id_ = 0;
  std::atomic<int> result_{-100};
};

class MessageBoxTest : public HeadlessTest {};

TEST_F(MessageBoxTest, TestingApiAnswersABoxFromAnotherThreadWithoutShowingIt) {
  platform::testing::ScriptMessageBoxAnswer(IDNO);
  platform::testing::SetStandingMessageBoxAnswer(IDOK);
  {
    BoxThread first(nullptr, "Can not do CreateWindow", "Error", MB_OK);
    ASSERT_TRUE(first.Finish());
    EXPECT_EQ(first.result(), IDNO);  // the scripted answer goes first
    BoxThread second(nullptr, "second", "Error", MB_OKCANCEL);
    ASSERT_TRUE(second.Finish());
    EXPECT_EQ(second.result(), IDOK);  // then the standing one
  }
  EXPECT_TRUE(platform::window::TopLevelWindows().empty());
  const auto records = platform::testing::RecordedMessageBoxes();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].owner, nullptr);
  EXPECT_EQ(records[0].text, "Can not do CreateWindow");
  EXPECT_EQ(records[0].caption, "Error");
  EXPECT_EQ(records[0].type, MB_OK);
  EXPECT_EQ(records[1].type, MB_OKCANCEL);
}

TEST_F(MessageBoxTest, ARealBoxAnswersTheKeyboard) {
  struct Case {
    const char* name;
    UINT type;
    std::vector<UINT> keys;
    int expected;
  };
  const Case cases[] = {
      {"Enter presses OK", MB_OK, {VK_RETURN}, IDOK},
      {"Escape answers OK when OK is alone", MB_OK, {VK_ESCAPE}, IDOK},
      {"Escape answers Cancel", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {"the second button can be the default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {"Escape does nothing without Cancel", MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},
      {"Tab moves to the next button", MB_YESNOCANCEL, {VK_TAB, VK_RETURN}, IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxThread box(nullptr, "Overwrite the file?", "Question", c.type);
    HWND window = box.WaitForBox();
    ASSERT_NE(window, nullptr);
    for (UINT key : c.keys) {
      PressKey(key);
      box.WaitIdle();
    }
    ASSERT_TRUE(box.Finish());
    EXPECT_EQ(box.result(), c.expected);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(MessageBoxTest, ARealBoxAnswersAClickOnItsButton) {
  BoxThread box(nullptr, "Save changes?", "Question", MB_YESNOCANCEL);
  HWND window = box.WaitForBox();
  ASSERT_NE(window, nullptr);
  RECT r;
  GetWindowRect(GetDlgItem(window, IDNO), &r);
  platform::testing::Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ASSERT_TRUE(box.Finish());
  EXPECT_EQ(box.result(), IDNO);
}

TEST_F(MessageBoxTest, BoxWrapsLongTextAndIsCentredOnTheScreen) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "wrapping words ";
  BoxThread box(nullptr, words, "Error", MB_OK);
  HWND window = box.WaitForBox();
  ASSERT_NE(window, nullptr);
  RECT client, text, on_screen;
  GetClientRect(window, &client);
  GetWindowRect(window, &on_screen);
  HWND label = GetWindow(window, GW_CHILD);
  GetClientRect(label, &text);
  PressKey(VK_RETURN);
  ASSERT_TRUE(box.Finish());
  EXPECT_LE(client.right, 480 + 24);  // wrapped at the widest line the box allows
  EXPECT_GT(text.bottom, 3 * 12);      // into several lines
  EXPECT_NEAR((on_screen.left + on_screen.right) / 2, 512, 1);
  EXPECT_NEAR((on_screen.top + on_screen.bottom) / 2, 384, 1);
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileTheBoxIsUp) {
  HWND owner = CreateOwner();
  ASSERT_NE(owner, nullptr);
  BoxThread box(owner, "Owned", "Owned box", MB_OK);
  HWND window = box.WaitForBox();
  ASSERT_NE(window, nullptr);
  const BOOL enabled_during = IsWindowEnabled(owner);
  RECT owner_rect, box_rect;
  GetWindowRect(owner, &owner_rect);
  GetWindowRect(window, &box_rect);
  PressKey(VK_RETURN);
  ASSERT_TRUE(box.Finish());
  EXPECT_FALSE(enabled_during);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_NEAR((box_rect.left + box_rect.right) / 2, (owner_rect.left + owner_rect.right) / 2, 1);
}

TEST_F(MessageBoxTest, Screenshot) {
  BoxThread box(nullptr,
                "FloatWindow(->base_window) error:  First, Created a Window. Second, draw it. "
                "Third, record it!",
                "Error", MB_OKCANCEL);
  HWND window = box.WaitForBox();
  ASSERT_NE(window, nullptr);
  const platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(window);
  EXPECT_TRUE(platform::testing::SavePng(pixels, VELLUMARK_BINARY_DIR "/message_box.png"));
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(box.Finish());
  EXPECT_EQ(box.result(), IDCANCEL);
  // A classic box: button-face background around the text.
  ASSERT_GT(pixels.width, 10);
  EXPECT_EQ(pixels.ColorAt(2, 2), GetSysColor(COLOR_BTNFACE));
}

// Names in six scripts, wrapped: Chinese wraps between its characters, the others after
// blanks; compared with a stored reference picture.
TEST_F(MessageBoxTest, NamesInEveryScriptMatchTheReference) {
  BoxThread box(nullptr,
                "None of these pictures could be opened: 照片 北京.png, صورة القاهرة.png, "
                "फ़ोटो दिल्ली.png, Ελλάδα.png, Москва фото.png, naïve café.png, "
                "照片北京天安门广场的早晨和晚上的风景照片.png",
                "照片 — صورة", MB_OK);
  HWND window = box.WaitForBox();
  ASSERT_NE(window, nullptr);
  const platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(window);
  PressKey(VK_RETURN);
  ASSERT_TRUE(box.Finish());
  EXPECT_TRUE(platform::testing::SavePng(pixels, VELLUMARK_BINARY_DIR "/message_box_scripts.png"));
  EXPECT_TRUE(vellumark::testsupport::MatchesReference(pixels, "platform_dialogs", "message_box_scripts", 8));
}

}  // namespace
}  // namespace dialogs_test
