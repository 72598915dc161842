// The folders the person bookmarked in GTK's file chooser and file manager (one "URI [label]" a
// line in gtk-3.0/bookmarks), so that our dialogs offer the same places. No window system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

struct GtkBookmark {
  std::string path;   // absolute, no slash at the end (but "/" itself)
  std::string label;  // the label the line gives, else the folder's own name
};

// The bookmarks of a bookmarks file's text that name folders on this machine, in file order.
// Other schemes and hosts (sftp://, smb://, file://otherhost/) are left out, as are lines
// whose URI does not decode (see LocalPathOfUri) or holds a NUL byte.
std::vector<GtkBookmark> ParseGtkBookmarks(std::string_view text);

}  // namespace platform::files
