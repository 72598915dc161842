// The clipboard and global memory: one opener at a time across threads, ownership of the
// blocks put on it, and handles checked before use.
#include <atomic>
#include <cstring>
#include <thread>

#include "capture_test_support.h"

namespace {

using namespace capture_test;

// Checks the clipboard and global-memory calls through their return values, with a second thread
// competing for the clipboard and capture windows serving as owners. Block supplies movable,
// filled memory; once SetClipboardData returns the handle, the clipboard owns the block and frees
// it. The tests keep such handles and probe them afterwards with GlobalSize or GlobalLock, which
// report a freed block as 0 or null.
class ClipboardTest : public CaptureTest {};

// The block comes back unlocked and belongs to the caller until SetClipboardData accepts it.
HGLOBAL Block(std::size_t size, BYTE fill) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memset(GlobalLock(block), fill, size);
  GlobalUnlock(block);
  return block;
}

TEST_F(ClipboardTest, OneThreadAtATimeHasItOpen) {
  // The two threads take turns through step: this one sets the odd values, the other the even
  // ones, and each waits for its partner's number. Without the turns, the other thread's attempt
  // could fall before the first open or after the close.
  std::atomic<int> step{0};
  std::atomic<bool> other_could_open{true};
  std::thread other([&] {
    while (step != 1) Sleep(1);
    other_could_open = OpenClipboard(nullptr) != FALSE;
    EXPECT_FALSE(CloseClipboard()) << "not this thread's to close";
    step = 2;
    while (step != 3) Sleep(1);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
    step = 4;
  });
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr)) << "the same thread may open it again";
  step = 1;
  while (step != 2) Sleep(1);
  EXPECT_FALSE(other_could_open);
  // One close is enough after two opens: opening again on the same thread is not counted, so the
  // next close fails.
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard()) << "already closed";
  step = 3;
  while (step != 4) Sleep(1);
  other.join();
}

TEST_F(ClipboardTest, DataNeedsAnOwnerAndAnOpenClipboard) {
  HGLOBAL block = Block(16, 7);
  EXPECT_EQ(SetClipboardData(CF_DIB, block), nullptr) << "not open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_DIB, block), nullptr) << "opened without a window: no owner";
  CloseClipboard();

  HWND owner = capCreateCaptureWindowA(nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_DIB, GlobalAlloc(GMEM_FIXED, 4)), nullptr) << "fixed blocks refused";
  // The block refused twice above is still the test's own, so it can be offered again here.
  EXPECT_EQ(SetClipboardData(CF_DIB, block), block);
  CloseClipboard();
  DestroyWindow(owner);

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(GetClipboardData(CF_DIB), nullptr) << "reading needs the clipboard open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE got = GetClipboardData(CF_DIB);
  EXPECT_EQ(got, block);
  EXPECT_EQ(GlobalSize(got), 16u);
  EXPECT_EQ(static_cast<BYTE*>(GlobalLock(got))[15], 7);
  GlobalUnlock(got);
  // Emptying frees what the clipboard owned.
  EXPECT_TRUE(EmptyClipboard());
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
}

TEST_F(ClipboardTest, ReplacingDataFreesTheOldBlock) {
  HWND owner = capCreateCaptureWindowA(nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  HGLOBAL first = Block(8, 1), second = Block(8, 2);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_DIB, first);
  SetClipboardData(CF_DIB, second);
  EXPECT_EQ(GetClipboardData(CF_DIB), second);
  EXPECT_EQ(GlobalSize(first), 0u) << "freed";
  CloseClipboard();
  DestroyWindow(owner);
}

TEST_F(ClipboardTest, GlobalMemoryHandlesAreChecked) {
  HGLOBAL block = GlobalAlloc(GHND, 10);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 10u);
  BYTE* a = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[9], 0) << "zero-filled";
  EXPECT_EQ(GlobalLock(block), a);
  // Two locks are outstanding, so this unlock leaves one and returns nonzero. The next brings the
  // count to zero and returns FALSE, which there means success.
  EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalUnlock(block)) << "not locked";
  EXPECT_EQ(GlobalFree(block), nullptr);
  // GlobalFree returns null on success and the handle itself on failure.
  EXPECT_EQ(GlobalFree(block), block) << "already freed";
  EXPECT_EQ(GlobalLock(block), nullptr);
  HGLOBAL fixed = GlobalAlloc(GPTR, 4);
  EXPECT_EQ(GlobalLock(fixed), fixed) << "a fixed block's handle is its address";
  GlobalFree(fixed);
  EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(0x12345)), 0u);
}

}  // namespace
