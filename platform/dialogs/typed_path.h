// Paths a person types into the open-file dialog, made absolute: "~" and "~/..." start at the
// home folder, a relative path starts at the folder shown, and "." and ".." segments and
// repeated slashes are folded away, by the text alone (as a person reads the path).
#pragma once

#include <string>
#include <string_view>

namespace platform::dialogs {

// `folder` is absolute. `home` may be empty, which leaves "~" as it stands.
std::string ResolveTypedPath(std::string_view typed, std::string_view folder,
                             std::string_view home);
// An absolute path with "." and ".." folded away and no slash at the end ("/" for the root).
std::string NormalizePath(std::string_view absolute);
// The folder that holds `path` ("/" for "/" itself).
std::string ParentOf(std::string_view path);
// The last segment of `path` (empty for "/").
std::string_view LastSegment(std::string_view path);
std::string JoinPath(std::string_view folder, std::string_view name);
// The home folder of the user ($HOME, else the password database), or empty.
std::string HomeFolder();

}  // namespace platform::dialogs
