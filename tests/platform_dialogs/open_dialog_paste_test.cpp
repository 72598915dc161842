// Paths pasted into the name field with Ctrl+V in the forms other programs copy them (quoted,
// with a terminal's line break, as a file: URI) open what they name, as the same path typed
// does: a file is accepted, a folder is shown.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "open_dialog_support.h"

namespace open_dialog_test {
namespace {

using platform::testing::PressChord;
using platform::testing::PressKey;

void PutOnClipboard(HWND owner, const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

std::string AsUri(std::string path) {
  std::string uri = "file://";
  for (char c : path) uri += c == ' ' ? std::string("%20") : std::string(1, c);
  return uri;
}

class OpenDialogPasteTest : public OpenDialogTest {};

TEST_F(OpenDialogPasteTest, PastedPathsOpenWhatTheyName) {
  TestTree tree;
  tree.Folder("a b");
  tree.File("a b/photo one.png");
  tree.Folder("sub dir");
  const std::string file = tree.Path("a b/photo one.png");
  const std::string folder = tree.Path("sub dir");
  struct Case {
    std::string clipboard;
    std::optional<std::string> accepted;
    std::string shown;  // the folder shown afterwards, when nothing was accepted
  };
  const Case cases[] = {
      {"'" + file + "'", file, ""},
      {"\"" + file + "\"\r\n", file, ""},
      {file + "\n", file, ""},
      {AsUri(file), file, ""},
      {AsUri(folder) + "\n", std::nullopt, folder},
      {"'" + folder + "'", std::nullopt, folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    OpenRun run;
    run.initial_dir = tree.Path();
    run.ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    std::string shown;
    run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                    [&](HWND f) {
                      PutOnClipboard(f, c.clipboard);
                      HWND edit = GetDlgItem(f, edt1);
                      SetFocus(edit);
                      PressChord({VK_CONTROL, 'V'});
                      PressKey(VK_RETURN);
                    })
        .When([&](HWND f) { return ViewOf(f) && ViewOf(f)->Folder() != tree.Path() && !ViewOf(f)->Listing(); },
              [&](HWND f) {
                shown = ViewOf(f)->Folder();
                PressKey(VK_ESCAPE);
              });
    // A box would mean the name was not understood; it is answered and recorded, not shown.
    platform::testing::ClearMessageBoxes();
    platform::testing::SetStandingMessageBoxAnswer(IDOK);
    const BOOL accepted = RunOpenDialog(run);
    EXPECT_EQ(accepted ? std::optional<std::string>(run.ofn.lpstrFile) : std::nullopt, c.accepted);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
  }
}

}  // namespace
}  // namespace open_dialog_test
