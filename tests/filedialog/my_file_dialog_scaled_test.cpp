// The previewing open-file dialog on high-density screens, headless, at the factor this program
// runs at (VELLUMARK_SCALE): its fractions are of the real screen, its fixed lengths and its
// controls grow with the factor, and every control still fits on the frame.
#include "filedialog/my_file_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "my_file_dialog_support.h"
#include "platform/testing/testing.h"

namespace vellumark {
namespace {

using open_dialog_test::Script;
using open_dialog_test::TestTree;
using namespace dialog_test;

class MyFileDialogScaledTest : public open_dialog_test::OpenDialogTest {
 protected:
  void Run(Script& script) {
    ScriptedDialog dialog(script, tree_.Path());
    dialog.DoModal();
  }
  Script::Condition Listed() {
    return [this](HWND frame) { return open_dialog_test::Shows(frame, tree_.Path()); };
  }
  static void Cancel(HWND frame) { PostMessageA(frame, WM_COMMAND, IDCANCEL, 0); }

  const double factor_ = std::atof(std::getenv("VELLUMARK_SCALE"));
  TestTree tree_;
};

TEST_F(MyFileDialogScaledTest, EveryControlStaysOnTheFrameOnHighDensityScreens) {
  const SIZE screens[] = {{3840, 2160}, {2880, 1800}, {2560, 1440}, {1920, 1080}};
  for (const SIZE& screen : screens) {
    platform::testing::StartHeadless(screen.cx, screen.cy);
    const std::string what = std::to_string(screen.cx) + " x " + std::to_string(screen.cy) +
                             " at " + std::to_string(factor_);
    Script script;
    script.When(Listed(), [&](HWND frame) {
      // The screen fractions stay fractions of the real screen.
      EXPECT_EQ(WindowRectOf(frame).right - WindowRectOf(frame).left,
                static_cast<LONG>(0.9f * static_cast<double>(screen.cx)))
          << what;
      // The check box's fixed height is 20 pixels at 96 dpi.
      const RECT check = InFrame(frame, kPreviewCheckId);
      EXPECT_EQ(check.bottom - check.top, std::lround(20 * factor_)) << what;
      // The name field grew with the font.
      const RECT name = InFrame(frame, edt1);
      EXPECT_GE(name.bottom - name.top, std::lround(20 * factor_)) << what;
      ExpectControlsUsable(frame, what);
      Cancel(frame);
    });
    Run(script);
  }
}

}  // namespace
}  // namespace vellumark
