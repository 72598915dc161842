// The person's well-known folders (Desktop, Pictures, Documents, Downloads, ...) as the desktop's
// xdg-user-dirs names them in user-dirs.dirs, so that dialogs offer the same places the file
// manager does, in the person's own language. No window system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// One XDG_<key>_DIR line: `key` as written between "XDG_" and "_DIR" ("PICTURES"), `path`
// absolute and lexically normal, with no slash at the end.
struct UserDir {
  std::string key;
  std::string path;
};

// The folders a user-dirs.dirs text names, in the order their keys first appear, a later line
// for the same key winning. Values are double-quoted, either "$HOME/..." (resolved against
// `home`) or an absolute path; a backslash takes the next character as it is. A folder equal to
// `home` itself is how xdg-user-dirs says "disabled", and is left out, as are comments,
// malformed lines and, when `home` is empty, "$HOME" values.
std::vector<UserDir> ParseUserDirs(std::string_view text, std::string_view home);

// The path of `key` in `dirs`, or empty.
std::string UserDirPath(const std::vector<UserDir>& dirs, std::string_view key);

}  // namespace platform::files
