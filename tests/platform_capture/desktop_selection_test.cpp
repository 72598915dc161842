// The clipboard and the primary selection as the display backend sees them, through a backend
// of the test's own: what is claimed and when, what other programs are offered, what happens
// when another program takes a selection (also while the clipboard is open), and where text
// comes from when the process owns nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "platform/api.h"
#include "platform/backend/headless_backend.h"
#include "platform/window/primary_selection.h"
#include "tests/support/clipboard_text.h"

namespace {

using platform::Selection;
using platform::SelectionOffer;
using vellumark::testsupport::ClipboardText;

// Headless in all but selections: it records claims and releases, serves "foreign" text when
// the test sets some, and lets the test play another program taking a selection.
class RecordingBackend : public platform::HeadlessBackend {
 public:
  struct Claim {
    std::shared_ptr<const SelectionOffer> offer;
    std::function<void()> lost;
  };

  void ClaimSelection(Selection which, std::shared_ptr<const SelectionOffer> offer,
                      std::function<void()> lost) override {
    std::lock_guard lock(mutex);
    claims[which].push_back({std::move(offer), std::move(lost)});
  }
  void ReleaseSelection(Selection which) override {
    std::lock_guard lock(mutex);
    ++releases[which];
  }
  std::optional<std::string> ReadSelectionText(Selection which,
                                               std::chrono::milliseconds) override {
    std::lock_guard lock(mutex);
    ++reads[which];
    return foreign[which];
  }
  bool SelectionHasText(Selection which, std::chrono::milliseconds) override {
    std::lock_guard lock(mutex);
    return foreign[which].has_value();
  }

  Claim Last(Selection which) {
    std::lock_guard lock(mutex);
    return claims[which].empty() ? Claim{} : claims[which].back();
  }
  std::size_t Claims(Selection which) {
    std::lock_guard lock(mutex);
    return claims[which].size();
  }

  std::mutex mutex;
  std::map<Selection, std::vector<Claim>> claims;
  std::map<Selection, int> releases, reads;
  std::map<Selection, std::optional<std::string>> foreign;
};

RecordingBackend* backend = nullptr;

class DesktopSelectionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto recording = std::make_unique<RecordingBackend>();
    backend = recording.get();
    platform::SetBackend(std::move(recording));
  }
  void SetUp() override {
    owner_ =
        CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override { DestroyWindow(owner_); }

  void Copy(UINT format, const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(owner_));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GHND, bytes.size() + 1);
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
    CloseClipboard();
  }

  HWND owner_ = nullptr;
};

TEST_F(DesktopSelectionTest, ClosingAfterEmptyingClaimsWithWhatTheClipboardHolds) {
  const std::size_t before = backend->Claims(Selection::Clipboard);
  ASSERT_TRUE(OpenClipboard(owner_));
  EmptyClipboard();
  HGLOBAL text = GlobalAlloc(GHND, 16);
  std::memcpy(GlobalLock(text), "one\r\ntwo", 9);  // the rest of the block is zeros
  GlobalUnlock(text);
  SetClipboardData(CF_TEXT, text);
  HGLOBAL dib = GlobalAlloc(GHND, 44);
  static_cast<BYTE*>(GlobalLock(dib))[43] = 9;
  GlobalUnlock(dib);
  SetClipboardData(CF_DIB, dib);
  EXPECT_EQ(backend->Claims(Selection::Clipboard), before) << "nothing offered while open";
  CloseClipboard();
  ASSERT_EQ(backend->Claims(Selection::Clipboard), before + 1);
  const SelectionOffer& offer = *backend->Last(Selection::Clipboard).offer;
  EXPECT_EQ(offer.text, "one\ntwo") << "desktop line ends, up to the end mark";
  ASSERT_EQ(offer.dib.size(), 44u);
  EXPECT_EQ(offer.dib[43], 9);

  // Opening and closing without emptying changes nothing.
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
  EXPECT_EQ(backend->Claims(Selection::Clipboard), before + 1);
  EXPECT_EQ(ClipboardText(), "one\r\ntwo") << "the process pastes its own block";
}

TEST_F(DesktopSelectionTest, AnotherProgramTakingTheClipboardDropsOurs) {
  Copy(CF_TEXT, "ours");
  const RecordingBackend::Claim old_claim = backend->Last(Selection::Clipboard);
  Copy(CF_TEXT, "ours again");
  const RecordingBackend::Claim claim = backend->Last(Selection::Clipboard);
  old_claim.lost();
  EXPECT_EQ(ClipboardText(), "ours again") << "the loss of an older claim is old news";

  // Lost while a reader has it open: the reader's block stays good until it closes.
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE block = GetClipboardData(CF_TEXT);
  ASSERT_NE(block, nullptr);
  std::thread([&] { claim.lost(); }).join();  // from another thread, as the display's
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "nobody offers text now";
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "ours again");
  GlobalUnlock(block);
  CloseClipboard();
  EXPECT_EQ(GlobalSize(block), 0u) << "freed at the closing";

  {
    std::lock_guard lock(backend->mutex);
    backend->foreign[Selection::Clipboard] = "theirs\nline";
  }
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ClipboardText(), "theirs\r\nline") << "the desktop's text, with the clipboard's line ends";
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB)) << "only text is read from the desktop";

  // Once the process owns the clipboard again, the desktop is not asked.
  Copy(CF_DIB, "picture");
  const int reads = backend->reads[Selection::Clipboard];
  EXPECT_EQ(ClipboardText(), std::nullopt);
  EXPECT_EQ(backend->reads[Selection::Clipboard], reads);
  std::lock_guard lock(backend->mutex);
  backend->foreign[Selection::Clipboard].reset();
}

TEST_F(DesktopSelectionTest, PrimaryFollowsTheOwnersSelection) {
  HWND other = reinterpret_cast<HWND>(0x4321);
  platform::OfferPrimaryText(owner_, "chosen");
  EXPECT_EQ(backend->Last(Selection::Primary).offer->text, "chosen");
  EXPECT_EQ(platform::ReadPrimaryText(), "chosen");
  const int releases = backend->releases[Selection::Primary];

  platform::OfferPrimaryText(other, "");
  EXPECT_EQ(platform::ReadPrimaryText(), "chosen") << "another window's deselection";
  EXPECT_EQ(backend->releases[Selection::Primary], releases);

  platform::OfferPrimaryText(owner_, "");
  EXPECT_EQ(backend->releases[Selection::Primary], releases + 1);
  EXPECT_EQ(platform::ReadPrimaryText(), std::nullopt) << "nobody offers any";

  platform::OfferPrimaryText(owner_, "again");
  backend->Last(Selection::Primary).lost();
  {
    std::lock_guard lock(backend->mutex);
    backend->foreign[Selection::Primary] = "another program's";
  }
  EXPECT_EQ(platform::ReadPrimaryText(), "another program's");
}

}  // namespace
