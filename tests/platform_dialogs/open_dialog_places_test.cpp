// The person's own places and the desktop's recently used list, seen through the dialog with a
// made-up home: Look in offers the xdg-user-dirs folders and the GTK bookmarks below the
// folder's ancestors and opens the one chosen; a file chosen joins recently-used.xbel beside
// everyone else's entries, and a list the dialog cannot understand is left as it was.
#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "open_dialog_support.h"
#include "platform/gdi/text_warm_up.h"
#include "platform/thumbnails/file_uri.h"

namespace open_dialog_test {
namespace {

using platform::testing::PressKey;
using Strings = std::vector<std::string>;

// The start of a PNG file, so that the MIME database judges the content as well as the name.
constexpr char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";

class OpenDialogPlacesTest : public OpenDialogTest {
 protected:
  void SetUp() override {
    OpenDialogTest::SetUp();
    platform::testing::SetStandingMessageBoxAnswer(IDOK);
    platform::gdi::WaitForTextWarmUp();  // fontconfig reads HOME and XDG_* while it starts
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* value = getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    tree_.Folder("home/.config/gtk-3.0");
    setenv("HOME", tree_.Path("home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    OpenDialogTest::TearDown();
  }

  // Chooses `name` in the folder `folder` of the tree by typing it; the path returned.
  std::optional<std::string> Choose(const std::string& folder, const std::string& name) {
    OpenRun run;
    run.initial_dir = tree_.Path(folder);
    run.script.When([&](HWND f) { return Shows(f, run.initial_dir); },
                    [&](HWND f) {
                      TypeIntoNameField(f, name);
                      PressKey(VK_RETURN);
                    });
    if (!RunOpenDialog(run)) return std::nullopt;
    return std::string(run.ofn.lpstrFile);
  }

  std::string Read(const std::string& relative) const {
    std::ifstream in(tree_.Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TestTree tree_;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

Strings LookInItems(HWND frame) {
  HWND combo = GetDlgItem(frame, cmb2);
  Strings items;
  const auto count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
    std::string text(static_cast<std::size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    items.push_back(text);
  }
  return items;
}

TEST_F(OpenDialogPlacesTest, LookInListsThePlacesBelowTheAncestorsAndOpensTheOneChosen) {
  for (const char* folder : {"work/a", "home/Desktop", "home/Images", "home/T\xC3\xA9l\xC3\xA9\x63hargements",
                             "home/Music", "photos"}) {
    tree_.Folder(folder);
  }
  tree_.File("home/Images/sea.png", kPngStart);
  // As xdg-user-dirs writes it, in a French session; Documents is named but was removed.
  tree_.File("home/.config/user-dirs.dirs",
             "# This file is written by xdg-user-dirs-update\n"
             "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9\x63hargements\"\n"
             "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
             "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
             "XDG_PICTURES_DIR=\"$HOME/Images\"\n"
             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
             "XDG_TEMPLATES_DIR=\"$HOME/\"\n");
  const std::string root = platform::thumbnails::FileUri(tree_.Path());
  tree_.File("home/.config/gtk-3.0/bookmarks",
             root + "/photos Holiday photos\n" +  // a label of its own
             root + "/home/Images\n" +            // already there as Pictures
             root + "/work\n" +                   // an ancestor of the folder shown
             root + "/missing Gone\n" +
             "sftp://example.invalid/srv Server\n");

  const std::string home = tree_.Path("home");
  Strings shown, after_choice;
  std::string opened, field;
  OpenRun run;
  run.initial_dir = tree_.Path("work/a");
  run.script.When([&](HWND f) { return Shows(f, run.initial_dir); },
                  [&](HWND f) {
                    shown = LookInItems(f);
                    // Open the list, go down from the folder shown to Images, and take it.
                    SetFocus(GetDlgItem(f, cmb2));
                    PressKey(VK_F4);
                    const auto from = SendDlgItemMessageA(f, cmb2, CB_GETCURSEL, 0, 0);
                    const auto to = std::find(shown.begin(), shown.end(), "Images") - shown.begin();
                    for (auto i = from; i < to; ++i) PressKey(VK_DOWN);
                    PressKey(VK_RETURN);
                  })
      .When([&](HWND f) { return Shows(f, tree_.Path("home/Images")); },
            [&](HWND f) {
              opened = ViewOf(f)->Folder();
              after_choice = LookInItems(f);
              PressKey(VK_ESCAPE);
            });
  RunOpenDialog(run);

  Strings expected;
  for (std::string folder = tree_.Path("work/a");; folder = folder.substr(0, folder.rfind('/'))) {
    expected.insert(expected.begin(), folder.empty() ? "/" : folder);
    if (folder.empty()) break;
  }
  // The home folder, then the places in the order Desktop, Pictures, Documents, Downloads,
  // bookmarks, whatever order the file gives.
  expected.push_back(home + "  (home)");
  for (const char* place : {"Desktop", "Images", "T\xC3\xA9l\xC3\xA9\x63hargements", "Holiday photos"}) {
    expected.push_back(place);
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(opened, tree_.Path("home/Images"));
  // There Images is an ancestor, so it is not repeated among the places, while work is no
  // longer one.
  ASSERT_GE(after_choice.size(), 4u);
  EXPECT_EQ(Strings(after_choice.end() - 4, after_choice.end()),
            (Strings{"Desktop", "T\xC3\xA9l\xC3\xA9\x63hargements", "Holiday photos", "work"}));
  EXPECT_EQ(std::count(after_choice.begin(), after_choice.end(), tree_.Path("home/Images")), 1);
}

TEST_F(OpenDialogPlacesTest, WithoutUserDirsOrBookmarksLookInIsAsBefore) {
  tree_.Folder("work");
  Strings shown;
  OpenRun run;
  run.initial_dir = tree_.Path("work");
  run.script.When([&](HWND f) { return Shows(f, run.initial_dir); },
                  [&](HWND f) {
                    shown = LookInItems(f);
                    PressKey(VK_ESCAPE);
                  });
  RunOpenDialog(run);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2], tree_.Path("work"));
  EXPECT_EQ(shown.back(), tree_.Path("home") + "  (home)");
}

struct BookmarkListDeleter {
  void operator()(GBookmarkFile* list) const { g_bookmark_file_free(list); }
};
using BookmarkList = std::unique_ptr<GBookmarkFile, BookmarkListDeleter>;

BookmarkList Parse(const std::string& text) {
  BookmarkList list(g_bookmark_file_new());
  GError* error = nullptr;
  EXPECT_TRUE(g_bookmark_file_load_from_data(list.get(), text.data(), text.size(), &error))
      << (error ? error->message : "") << "\n" << text;
  g_clear_error(&error);
  return list;
}

std::string Take(gchar* text) {
  std::string out = text ? text : "(none)";
  g_free(text);
  return out;
}

std::string ApplicationInfo(GBookmarkFile* list, const std::string& uri, const char* app) {
  char* exec = nullptr;
  unsigned int count = 0;
  if (!g_bookmark_file_get_application_info(list, uri.c_str(), app, &exec, &count, nullptr, nullptr)) {
    return "(none)";
  }
  return Take(exec) + " x" + std::to_string(count);
}

// A file as another program left it: GTK's own format.
constexpr char kForeignList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/ann/report.pdf" added="2024-01-02T03:04:05.123456Z" modified="2024-02-03T04:05:06.654321Z" visited="2024-03-04T05:06:07Z">
    <title>Quarterly report</title>
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/pdf"/>
        <bookmark:applications>
          <bookmark:application name="Document Viewer" exec="&apos;evince %u&apos;" modified="2024-02-03T04:05:06.654321Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

TEST_F(OpenDialogPlacesTest, AChosenFileJoinsTheRecentlyUsedListBesideOthersEntries) {
  tree_.Folder("home/.local/share");
  tree_.File("home/.local/share/recently-used.xbel", kForeignList);
  tree_.Folder("photos");
  tree_.File("photos/sea view.png", kPngStart);

  ASSERT_EQ(Choose("photos", "sea view.png"), tree_.Path("photos/sea view.png"));
  ASSERT_EQ(Choose("photos", "sea view.png"), tree_.Path("photos/sea view.png"));

  const BookmarkList list = Parse(Read("home/.local/share/recently-used.xbel"));
  const std::string ours = platform::thumbnails::FileUri(tree_.Path("photos/sea view.png"));
  EXPECT_NE(ours.find("sea%20view.png"), std::string::npos);
  EXPECT_EQ(g_bookmark_file_get_size(list.get()), 2);
  EXPECT_EQ(Take(g_bookmark_file_get_mime_type(list.get(), ours.c_str(), nullptr)), "image/png");
  EXPECT_EQ(ApplicationInfo(list.get(), ours, "vellumark"), "vellumark x2");

  const std::string theirs = "file:///home/ann/report.pdf";
  const BookmarkList before = Parse(kForeignList);
  for (auto get : {&g_bookmark_file_get_added_date_time, &g_bookmark_file_get_modified_date_time,
                   &g_bookmark_file_get_visited_date_time}) {
    EXPECT_TRUE(g_date_time_equal(get(list.get(), theirs.c_str(), nullptr),
                                  get(before.get(), theirs.c_str(), nullptr)));
  }
  EXPECT_EQ(Take(g_bookmark_file_get_title(list.get(), theirs.c_str(), nullptr)), "Quarterly report");
  EXPECT_EQ(Take(g_bookmark_file_get_mime_type(list.get(), theirs.c_str(), nullptr)), "application/pdf");
  // (GLib gives the command with the file's URI in place of %u.)
  EXPECT_EQ(ApplicationInfo(list.get(), theirs, "Document Viewer"), "evince " + theirs + " x3");
}

TEST_F(OpenDialogPlacesTest, AListThatCannotBeUnderstoodIsLeftAsItWas) {
  setenv("XDG_DATA_HOME", tree_.Path("data").c_str(), 1);
  tree_.Folder("data");
  const std::string damaged = std::string(kForeignList).substr(0, 350);
  tree_.File("data/recently-used.xbel", damaged);
  tree_.Folder("photos");
  tree_.File("photos/sea.png", kPngStart);

  platform::testing::ClearMessageBoxes();
  EXPECT_EQ(Choose("photos", "sea.png"), tree_.Path("photos/sea.png"));
  EXPECT_EQ(Read("data/recently-used.xbel"), damaged);
  EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty()) << "no one is bothered with it";
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("home/.local/share/recently-used.xbel")));
}

}  // namespace
}  // namespace open_dialog_test
