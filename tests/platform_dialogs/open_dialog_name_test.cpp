// The name field's rules and the dialog's messages: names relative to the folder shown,
// absolute or from home; folders typed open; patterns filter; missing files and folders get a
// message box naming them while the dialog stays, as do FIFOs, sockets and devices, which nothing
// opens; names that are not valid UTF-8 come back as their exact bytes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "open_dialog_support.h"
#include "platform/gdi/text_warm_up.h"
#include "tests/support/special_files.h"

namespace open_dialog_test {
namespace {

using platform::testing::Click;
using platform::testing::PressKey;
using platform::testing::RecordedMessageBoxes;
using Strings = std::vector<std::string>;

class OpenDialogNameTest : public OpenDialogTest {
 protected:
  void SetUp() override {
    OpenDialogTest::SetUp();
    // Boxes answer at once and are recorded.
    platform::testing::SetStandingMessageBoxAnswer(IDOK);
    platform::gdi::WaitForTextWarmUp();  // fontconfig reads HOME while it starts
    const char* home = getenv("HOME");
    saved_home_ = home ? std::optional<std::string>(home) : std::nullopt;
  }
  void TearDown() override {
    if (saved_home_) setenv("HOME", saved_home_->c_str(), 1);
    OpenDialogTest::TearDown();
  }

 private:
  std::optional<std::string> saved_home_;
};

// What one typed name leads to.
struct Outcome {
  std::optional<std::string> accepted;  // the path returned, if the dialog ended with one
  std::string box;                      // the text of the message box shown, if any
  std::string folder;                   // the folder shown afterwards (when not accepted)
  Strings items;                        // the items shown afterwards (when not accepted)
  std::string field;                    // the name field afterwards (when not accepted)
};

Outcome TypeAndOpen(const TestTree& tree, const std::string& typed, DWORD flags, const char* default_extension = nullptr) {
  platform::testing::ClearMessageBoxes();
  platform::testing::SetStandingMessageBoxAnswer(IDOK);
  OpenRun run;
  run.initial_dir = tree.Path();
  run.ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | flags;
  run.ofn.lpstrDefExt = default_extension;
  Outcome outcome;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) {
                    TypeIntoNameField(f, typed);
                    PressKey(VK_RETURN);
                  })
      .When([&](HWND f) { return ViewOf(f) && !ViewOf(f)->Listing(); },
            [&](HWND f) {
              outcome.folder = ViewOf(f)->Folder();
              outcome.items = ItemNames(f);
              outcome.field = NameField(f);
              PressKey(VK_ESCAPE);
            });
  if (RunOpenDialog(run)) outcome.accepted = run.ofn.lpstrFile;
  const auto boxes = RecordedMessageBoxes();
  if (!boxes.empty()) outcome.box = boxes.back().text;
  return outcome;
}

TEST_F(OpenDialogNameTest, TypedNamesAreResolvedAndJudgedByTheFlags) {
  TestTree tree;
  tree.Folder("photos/deep");
  tree.File("photos/sea.png");
  tree.File("photos/notes.txt");
  tree.File("top.jpg");
  tree.File("photo.jpg");
  tree.Folder("home");
  tree.File("home/mine.jpg");
  setenv("HOME", tree.Path("home").c_str(), 1);
  constexpr DWORD kMust = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  struct Case {
    const char* typed;
    DWORD flags;
    const char* default_extension;
    std::optional<std::string> accepted;  // relative to the tree
    const char* box_names;                // a part of the box's text, or nullptr for no box
  };
  const Case cases[] = {
      {"top.jpg", kMust, nullptr, "top.jpg", nullptr},
      {"photos/sea.png", kMust, nullptr, "photos/sea.png", nullptr},
      {"photos/../top.jpg", kMust, nullptr, "top.jpg", nullptr},
      {"~/mine.jpg", kMust, nullptr, "home/mine.jpg", nullptr},
      {"photo", kMust, "jpg", "photo.jpg", nullptr},
      {"missing.jpg", kMust, nullptr, std::nullopt, "missing.jpg"},
      {"nowhere/x.jpg", kMust, nullptr, std::nullopt, "nowhere"},
      {"nowhere/x.jpg", OFN_PATHMUSTEXIST, nullptr, std::nullopt, "nowhere"},
      {"new.jpg", OFN_PATHMUSTEXIST, nullptr, "new.jpg", nullptr},
      {"nowhere/new.jpg", 0, nullptr, "nowhere/new.jpg", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Outcome outcome = TypeAndOpen(tree, c.typed, c.flags, c.default_extension);
    if (c.accepted) {
      EXPECT_EQ(outcome.accepted, tree.Path(*c.accepted));
    } else {
      EXPECT_EQ(outcome.accepted, std::nullopt);
      EXPECT_EQ(outcome.folder, tree.Path());  // the dialog stayed where it was
    }
    if (c.box_names) {
      EXPECT_NE(outcome.box.find(c.box_names), std::string::npos) << outcome.box;
    } else {
      EXPECT_EQ(outcome.box, "");
    }
  }
}

TEST_F(OpenDialogNameTest, AltWithTheLabelsLettersMovesTheFocusAndAltOOpensTheTypedName) {
  using platform::testing::PressChord;
  TestTree tree;
  tree.File("b.txt");
  OpenRun run;
  run.initial_dir = tree.Path();
  std::vector<int> focus;
  const auto focus_id = [] { return GetDlgCtrlID(GetFocus()); };
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND) {
                    focus.push_back(focus_id());
                    PressChord({VK_MENU, 'I'});
                  })
      .Then([&](HWND) {
        focus.push_back(focus_id());
        PressChord({VK_MENU, 'T'});
      })
      .Then([&](HWND) {
        focus.push_back(focus_id());
        PressChord({VK_MENU, 'N'});
      })
      .Then([&](HWND) {
        focus.push_back(focus_id());
        platform::testing::TypeText("b.txt");
      })
      .Then([&](HWND) { PressChord({VK_MENU, 'O'}); });
  ASSERT_TRUE(RunOpenDialog(run));
  // "Look &in", "Files of &type" and "File &name" hand the focus to the control after them.
  EXPECT_EQ(focus, (std::vector<int>{edt1, cmb2, cmb1, edt1}));
  EXPECT_EQ(std::string(run.ofn.lpstrFile), tree.Path("b.txt"));
}

TEST_F(OpenDialogNameTest, AbsolutePathsWorkFromAnywhere) {
  TestTree tree, elsewhere;
  elsewhere.File("far.png");
  EXPECT_EQ(TypeAndOpen(tree, elsewhere.Path("far.png"), OFN_FILEMUSTEXIST).accepted, elsewhere.Path("far.png"));
}

TEST_F(OpenDialogNameTest, FifosSocketsAndDevicesAreRefusedWithoutBeingOpened) {
  TestTree tree;
  const vellumark::testsupport::SpecialFiles special;
  vellumark::testsupport::FifoReaderWatch watch(special.fifo());
  for (const vellumark::testsupport::SpecialFile& file : special.all()) {
    SCOPED_TRACE(file.what);
    // Even where the file need not exist, since whoever takes the name would read it.
    const Outcome outcome = TypeAndOpen(tree, file.path, 0);
    EXPECT_EQ(outcome.accepted, std::nullopt);
    EXPECT_EQ(outcome.folder, tree.Path());
    EXPECT_EQ(outcome.box, file.path + "\nThe file cannot be opened: not a regular file.");
  }
  EXPECT_EQ(watch.readers_seen(), 0) << "the FIFO was opened for reading";
}

TEST_F(OpenDialogNameTest, AFolderTypedOpensItAndAPatternFiltersTheView) {
  TestTree tree;
  tree.Folder("photos/deep");
  tree.File("photos/sea.png");
  tree.File("photos/notes.txt");
  tree.File("top.jpg");
  const Outcome folder = TypeAndOpen(tree, "photos", OFN_FILEMUSTEXIST);
  EXPECT_EQ(folder.folder, tree.Path("photos"));
  EXPECT_EQ(folder.field, "");
  EXPECT_EQ(folder.items, (Strings{"deep", "notes.txt", "sea.png"}));

  const Outcome pattern = TypeAndOpen(tree, "*.TXT", OFN_FILEMUSTEXIST);
  EXPECT_EQ(pattern.folder, tree.Path());
  EXPECT_EQ(pattern.items, (Strings{"photos"}));
  EXPECT_EQ(pattern.field, "*.TXT");

  const Outcome both = TypeAndOpen(tree, "photos/*.png", OFN_FILEMUSTEXIST);
  EXPECT_EQ(both.folder, tree.Path("photos"));
  EXPECT_EQ(both.items, (Strings{"deep", "sea.png"}));
}

TEST_F(OpenDialogNameTest, NamesThatAreNotUtf8ComeBackAsTheirExactBytes) {
  TestTree tree;
  const std::string odd = "caf\xE9 \xFF.png";  // Latin-1 bytes, as an old camera might write
  tree.File(odd);
  tree.File("other.png");
  OpenRun run;
  run.initial_dir = tree.Path();
  std::string shown, path_while_up;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); }, [&](HWND f) { Click(ItemPoint(f, odd)); })
      .Then([&](HWND f) {
        shown = NameField(f);
        char buffer[4096];
        SendMessageA(f, CDM_GETFILEPATH, sizeof(buffer), reinterpret_cast<LPARAM>(buffer));
        path_while_up = buffer;
        PressKey(VK_RETURN);
      });
  ASSERT_TRUE(RunOpenDialog(run));
  EXPECT_EQ(shown, "caf\xEF\xBF\xBD \xEF\xBF\xBD.png");
  EXPECT_EQ(path_while_up, tree.Path(odd));
  EXPECT_EQ(std::string(run.ofn.lpstrFile), tree.Path(odd));

  // The same name typed as it is shown finds the same file.
  const Outcome typed = TypeAndOpen(tree, shown, OFN_FILEMUSTEXIST);
  EXPECT_EQ(typed.accepted, tree.Path(odd));
}

TEST_F(OpenDialogNameTest, ABrokenLinkShowsPlainAndCannotBeOpenedWhereFilesMustExist) {
  TestTree tree;
  tree.Link("dangling.jpg", tree.Path("gone.jpg"));
  tree.File("real.jpg");
  tree.Link("to-real.jpg", tree.Path("real.jpg"));
  tree.Folder("dir");
  tree.Link("to-dir", tree.Path("dir"));
  OpenRun run;
  run.initial_dir = tree.Path();
  platform::dialogs::EntryKind dangling{}, to_dir{};
  std::string box;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) {
                    const auto& model = ViewOf(f)->Model();
                    dangling = model.At(model.FindName("dangling.jpg")).kind;
                    to_dir = model.At(model.FindName("to-dir")).kind;
                    platform::testing::DoubleClick(ItemPoint(f, "dangling.jpg"));
                  })
      .Then([&](HWND) {
        const auto boxes = RecordedMessageBoxes();
        box = boxes.empty() ? "" : boxes.back().text;
        PressKey(VK_ESCAPE);
      });
  EXPECT_FALSE(RunOpenDialog(run));
  EXPECT_EQ(dangling, platform::dialogs::EntryKind::BrokenLink);
  EXPECT_EQ(to_dir, platform::dialogs::EntryKind::Folder);  // links are followed
  EXPECT_NE(box.find("dangling.jpg"), std::string::npos) << box;
}

TEST_F(OpenDialogNameTest, APathLongerThanTheCallersBufferIsRefusedWithTheSizeNeeded) {
  TestTree tree;
  tree.File("a-rather-long-name.jpg");
  OpenRun run;
  run.initial_dir = tree.Path();
  run.ofn.nMaxFile = 8;
  run.script.When([&](HWND f) { return Shows(f, tree.Path()); },
                  [&](HWND f) { platform::testing::DoubleClick(ItemPoint(f, "a-rather-long-name.jpg")); });
  EXPECT_FALSE(RunOpenDialog(run));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD needed = 0;
  std::memcpy(&needed, run.file, sizeof(needed));
  EXPECT_EQ(needed, tree.Path("a-rather-long-name.jpg").size() + 1);
}

TEST_F(OpenDialogNameTest, ARecordThatIsTooSmallOrHasNoBufferIsRefused) {
  OPENFILENAMEA ofn{};
  ofn.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  ofn.lStructSize = sizeof(ofn);
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  EXPECT_FALSE(GetOpenFileNameA(nullptr));
}

}  // namespace
}  // namespace open_dialog_test
