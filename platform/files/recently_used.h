// The desktop's list of recently used files (recently-used.xbel, the freedesktop Desktop Bookmark
// format GTK reads and writes), to which the program adds the files a person opens, so that they
// show under "Recent" in the file manager. The list is shared with every other program: an
// update keeps everyone else's entries, and a file we cannot understand is never touched.
// No window system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// One use of a file by an application.
struct RecentUse {
  std::string uri;        // the file's file: URI
  std::string mime_type;  // "image/png"
  std::string application;
  std::string exec;  // the command line that starts the application
};

// `existing` (the file's text; empty or blank for no file yet) with the bookmark of `use.uri`
// added, or updated: its MIME type set, its modified and visited times now, the application's
// count raised by one. Every other bookmark is kept. Nothing when `existing` does not parse.
std::optional<std::string> MergeRecentUse(std::string_view existing, const RecentUse& use);

// Where the list lives: $XDG_DATA_HOME/recently-used.xbel when that is absolute, else
// `home`/.local/share/recently-used.xbel. Empty when neither is known.
std::string RecentlyUsedPath(std::string_view home);

enum class RecentOutcome {
  kRecorded,
  kLeftAlone,  // the file exists but is not a readable list we understand: nothing was written
  kNotWritten  // the folder or the new file could not be written
};

// Adds `use` to the list at `path`, creating the list (and its folder) when there is none, and
// replacing it whole so that no reader ever sees a partial file.
RecentOutcome RecordRecentUse(const std::string& path, const RecentUse& use);

}  // namespace platform::files
