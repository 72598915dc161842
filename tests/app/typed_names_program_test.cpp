// Names in Russian and Chinese typed into the real vellumark's open-file dialog with xdotool,
// as a person with such a keyboard types them, open their pictures; and text an input method
// commits several characters at once (here Xlib's own method, composing "照片" from a sequence
// of a private compose file) arrives whole in the name field.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/api.h"
#include "tests/app/program_fixture.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

namespace vellumark::apptest {
namespace {

using vellumark::testing::FileExists;
using vellumark::testing::TestFolder;

class TypedNamesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    // Read by Xlib's input method in the program when it opens.
    std::ofstream(compose_ / "Compose") << "<Multi_key> <p> <h> : \"照片\"\n";
    setenv("XCOMPOSEFILE", (compose_ / "Compose").c_str(), 1);
    vellumark_ = StartVellumark();
    unsetenv("XCOMPOSEFILE");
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

  // A left click in the main window, spaced from the last so that it is no double click.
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

  TestFolder compose_;
  std::unique_ptr<testsupport::Program> vellumark_;
  XWindowId main_ = 0;
};

TEST_P(TypedNamesTest, RussianAndChineseNamesTypedOpenTheirPictures) {
  TestFolder folder;
  for (const char* name : {"Москва фото.png", "照片 北京.png"}) {
    SCOPED_TRACE(name);
    const std::string source = folder / name;
    vellumark::testing::SavePicture(vellumark::testing::ColourfulPicture(160, 120), source);
    ASSERT_TRUE(OpenDialog());
    Xdotool("type --delay 20 '" + source + "'");
    Xdotool("key Return");
    EXPECT_TRUE(Converted(source)) << vellumark_->Errors();
  }

  // The same Chinese picture, its first two characters committed at once by the input method.
  const std::string chinese = folder / "照片 北京.png";
  std::remove((chinese + ".EPS2").c_str());
  ASSERT_TRUE(OpenDialog());
  Xdotool("type --delay 20 '" + (folder / "") + "'");
  Xdotool("key --delay 40 Multi_key p h");
  Xdotool("type --delay 20 ' 北京.png'");
  Xdotool("key Return");
  EXPECT_TRUE(Converted(chinese)) << vellumark_->Errors();
}

INSTANTIATE_TEST_SUITE_P(Desktops, TypedNamesTest, ::testing::Values(Desktop::kBareX), DesktopName);

}  // namespace
}  // namespace vellumark::apptest
