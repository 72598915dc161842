// Paths copied by another program (xclip, as a file manager's "copy path" or a terminal copy
// leaves them on the desktop's clipboard) and pasted with Ctrl+V or the name field's context
// menu into the real vellumark's open-file dialog open their pictures: quoted, with a line
// break, or as a file: URI.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/api.h"
#include "platform/thumbnails/file_uri.h"
#include "tests/app/program_fixture.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark::apptest {
namespace {

using vellumark::testing::FileExists;
using vellumark::testing::TestFolder;

class PastedPathTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    vellumark_ = StartVellumark();
    main_ = WaitForWindow("main");
    ASSERT_NE(main_, 0u) << vellumark_->Errors();
    ASSERT_EQ(WaitForInstructions(main_), "");
  }
  void TearDown() override {
    if (vellumark_ && vellumark_->Running()) {
      Close(main_);
      EXPECT_EQ(vellumark_->WaitForExit(10000), 0);
    }
    ProgramTest::TearDown();
  }

  // Puts `text` on the desktop's clipboard from a program of its own, which serves it until it
  // is ended.
  std::unique_ptr<testsupport::Program> Copy(const std::string& text) {
    const std::string file = scratch_ / "clipboard.txt";
    std::ofstream(file, std::ios::binary) << text;
    auto xclip = std::make_unique<testsupport::Program>(
        "/usr/bin/xclip", std::vector<std::string>{"-selection", "clipboard", "-quiet", "-i", file},
        testsupport::EnvironmentWithDisplay(display_));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // until it owns the selection
    return xclip;
  }

  bool OpenDialog() {
    std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 100));
    const RECT client = RectOf(main_);
    ClickAt({client.left + 300, client.top + 350}, 1);
    return WaitForWindow("Open") != 0;
  }

  bool Converted(const std::string& source) {
    return WaitUntil([&] { return FileExists(source + ".EPS2"); }, 30000) &&
           WaitUntil([&] { return probe_->FindByTitle("Open") == 0; });
  }

  TestFolder scratch_;
  std::unique_ptr<testsupport::Program> vellumark_;
  XWindowId main_ = 0;
};

TEST_P(PastedPathTest, PathsCopiedElsewhereOpenTheirPictures) {
  TestFolder folder;
  const std::string source = folder / "beach photo.png";
  vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(160, 120), source);
  struct Case {
    std::string copied;
    const char* paste_keys;  // Ctrl+V, or the name field's context menu and its Paste
  };
  const Case cases[] = {
      {"'" + source + "'\n", "ctrl+v"},
      {platform::thumbnails::FileUri(source) + "\r\n", "ctrl+v"},
      {source + "\n", "shift+F10 p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied);
    std::remove((source + ".EPS2").c_str());
    const auto xclip = Copy(c.copied);
    ASSERT_TRUE(OpenDialog());
    Xdotool(std::string("key --delay 100 ") + c.paste_keys);
    Xdotool("key Return");
    EXPECT_TRUE(Converted(source)) << vellumark_->Errors();
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, PastedPathTest, ::testing::Values(Desktop::kBareX), DesktopName);

}  // namespace
}  // namespace vellumark::apptest
