// The desktop settings files the open-file dialog reads for its places: xdg-user-dirs'
// user-dirs.dirs (the format xdg-user-dirs-update writes, and what people write by hand) and GTK's
// bookmarks, local folders only.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/files/gtk_bookmarks.h"
#include "platform/files/user_dirs.h"

namespace {

using platform::files::GtkBookmark;
using platform::files::ParseGtkBookmarks;
using platform::files::ParseUserDirs;
using platform::files::UserDir;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Keeps the parser's order, so the comparison checks the order of the entries as well as their
// contents. Pairs of strings also compare and print without any help from UserDir.
Pairs AsPairs(const std::vector<UserDir>& dirs) {
  Pairs pairs;
  for (const UserDir& dir : dirs) pairs.emplace_back(dir.key, dir.path);
  return pairs;
}

TEST(UserDirsTest, LinesGiveKeysAndAbsoluteFolders) {
  // The home folder is passed in with each case, so the results do not depend on who runs the
  // test. It may end in a slash or be empty. A disabled or malformed entry is expected to be
  // missing from the result, not to be there with an empty path.
  const struct {
    const char* what;
    // A hex escape takes in every hex digit that follows, so the c after \xA9 is written as \x63;
    // spelled as a letter it would become part of the escape.
    std::string text;
    std::string home;
    // In the order of the lines that count. Where a key is repeated only its last line matters:
    // PICTURES gives Photos, and DESKTOP, set first and then set to the home folder, is gone.
    Pairs expected;
  } cases[] = {
      {"as xdg-user-dirs-update writes it",
       "# This file is written by xdg-user-dirs-update\n"
       "# If you want to change or add directories, just edit the line you're\n"
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Images\"\n"
       "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9\x63hargements\"\n",
       "/home/ann",
       {{"DESKTOP", "/home/ann/Desktop"},
        {"PICTURES", "/home/ann/Images"},
        {"DOWNLOAD", "/home/ann/T\xC3\xA9l\xC3\xA9\x63hargements"}}},
      {"absolute paths, blanks around the sign, CR LF",
       "  XDG_DOCUMENTS_DIR = \"/srv/docs/\"\r\n\tXDG_MUSIC_DIR=\"/srv//music\"\r\n",
       "/home/ann",
       {{"DOCUMENTS", "/srv/docs"}, {"MUSIC", "/srv/music"}}},
      {"backslashes take the next character as it is",
       "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\\\ \\$x\"\n",
       "/home/ann",
       {{"DOCUMENTS", "/home/ann/My \"Docs\" \\ $x"}}},
      {"the home folder itself means disabled",
       "XDG_DESKTOP_DIR=\"$HOME\"\nXDG_PUBLICSHARE_DIR=\"$HOME/\"\n"
       "XDG_TEMPLATES_DIR=\"/home/ann\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       "/home/ann",
       {{"MUSIC", "/home/ann/Music"}}},
      {"a later line for a key wins, even one that disables it",
       "XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Photos\"\nXDG_DESKTOP_DIR=\"$HOME\"\n",
       "/home/ann",
       {{"PICTURES", "/home/ann/Photos"}}},
      {"dot segments are folded",
       "XDG_PICTURES_DIR=\"$HOME/a/../Pictures/.\"\n",
       "/home/ann/",
       {{"PICTURES", "/home/ann/Pictures"}}},
      {"malformed lines are skipped",
       "XDG_A_DIR=$HOME/unquoted\n"
       "XDG_B_DIR=\"$HOME/unclosed\n"
       "XDG_C_DIR=\"relative/path\"\n"
       "XDG_D_DIR=\"$HOMEWARD/x\"\n"
       "XDG__DIR=\"/no/key\"\n"
       "XDG_E_DIR \"/no/sign\"\n"
       "XDG_F=\"/no/suffix\"\n"
       "#XDG_G_DIR=\"/commented\"\n"
       "\n"
       "XDG_OK_DIR=\"/ok\"",
       "/home/ann",
       {{"OK", "/ok"}}},
      {"without a home only absolute paths count",
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n",
       "",
       {{"DOCUMENTS", "/srv/docs"}}},
      {"nothing at all", "", "/home/ann", {}},
  };
  for (const auto& c : cases) {
    // The case's description is printed on failure, as the loop gives all cases the same source
    // line.
    EXPECT_EQ(AsPairs(ParseUserDirs(c.text, c.home)), c.expected) << c.what;
  }
}

// Here the pair is path and label, whereas the overload for user folders gives key and path.
Pairs AsPairs(const std::vector<GtkBookmark>& bookmarks) {
  Pairs pairs;
  for (const GtkBookmark& bookmark : bookmarks) pairs.emplace_back(bookmark.path, bookmark.label);
  return pairs;
}

TEST(GtkBookmarksTest, LocalFoldersWithTheirLabels) {
  // Escapes are decoded before a missing label is taken from the last part of the path, so
  // thesis%20draft is labelled "thesis draft". The root has no last part and is labelled "/". The
  // label starts after the first space, which is why a space in a path has to be escaped.
  const struct {
    const char* what;
    // One text may hold several lines, so a case also shows that a bad line does not stop the good
    // ones after it: of nine lines in the case of broken ones only the last is kept.
    std::string text;
    Pairs expected;
  } cases[] = {
      {"the label defaults to the folder's name",
       "file:///home/ann/Music\nfile:///home/ann/Projects/thesis%20draft\n",
       {{"/home/ann/Music", "Music"}, {"/home/ann/Projects/thesis draft", "thesis draft"}}},
      {"a label is the rest of the line, spaces and all",
       "file:///srv/photos Holiday photos 2024\n",
       {{"/srv/photos", "Holiday photos 2024"}}},
      {"escapes decoded, an empty label and a trailing slash",
       "file:///home/ann/caf%C3%A9/ \nfile:///\n",
       {{"/home/ann/caf\xC3\xA9", "caf\xC3\xA9"}, {"/", "/"}}},
      {"this machine by name, CR LF",
       "file://localhost/srv/x Work\r\nfile:///srv/y\r\n",
       {{"/srv/x", "Work"}, {"/srv/y", "y"}}},
      {"other schemes, other hosts and broken lines are left out",
       "sftp://host/home/ann Server\n"
       "smb://nas/share\n"
       "file://other.invalid/srv/x Elsewhere\n"
       "file:///bad%zzescape\n"
       "file:///query?x\n"
       "/plain/path\n"
       "\n"
       " file:///leading/space\n"
       "file:///kept\n",
       {{"/kept", "kept"}}},
      {"nothing at all", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsPairs(ParseGtkBookmarks(c.text)), c.expected) << c.what;
  }
}

}  // namespace
