// The open-file dialog on a folder whose pictures are named in six scripts: the file view and
// the name field compared with stored reference pictures (Chinese and Devanagari drawn from
// their fallback faces, Arabic joined and right to left, accents in place), and the dialog
// saved as a PNG for a person to look at.
#include <gtest/gtest.h>

#include "open_dialog_support.h"
#include "tests/support/reference_image.h"

namespace open_dialog_test {
namespace {

using platform::testing::Click;
using platform::testing::PressKey;
using vellumark::testsupport::MatchesReference;

class OpenDialogScriptsTest : public OpenDialogTest {};

const char* const kNames[] = {"照片 北京.png", "صورة القاهرة.png", "फ़ोटो दिल्ली.png",
                              "Ελλάδα.png",   "Москва фото.png",  "naïve café.png",
                              "gap \xCD\xB8 no face has.png"};

TEST_F(OpenDialogScriptsTest, FileViewAndNameFieldShowEveryScript) {
  TestTree tree;
  for (const char* name : kNames) tree.File(name);
  OpenRun run;
  run.initial_dir = tree.Path();
  run.SetFilter("Pictures|*.png");
  platform::testing::Pixels view, field;
  std::string selected;
  run.script
      .When([&](HWND f) { return Shows(f, tree.Path()); },
            [&](HWND f) { Click(ItemPoint(f, "صورة القاهرة.png")); })
      .Then([&](HWND f) {
        selected = NameField(f);
        view = platform::testing::ReadWindowPixels(GetDlgItem(f, lst2));
        field = platform::testing::ReadWindowPixels(GetDlgItem(f, edt1));
        platform::testing::SaveWindowPng(f, std::string(VELLUMARK_BINARY_DIR) + "/open_dialog_scripts.png");
        PressKey(VK_ESCAPE);
      });
  RunOpenDialog(run);
  EXPECT_EQ(selected, "صورة القاهرة.png");
  EXPECT_TRUE(MatchesReference(view, "platform_dialogs", "file_view_scripts", 8));
  EXPECT_TRUE(MatchesReference(field, "platform_dialogs", "name_field_scripts", 8));
}

}  // namespace
}  // namespace open_dialog_test
