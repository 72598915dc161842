// The open-file dialog's courtesy to the rest of the desktop: a file the person chose is added
// to the desktop's recently used list, so that the file manager shows it under "Recent".
#pragma once

#include <string>

namespace platform::dialogs {

// The name under which the list counts our uses, and the command that starts us.
inline constexpr const char kRecentApplication[] = "vellumark";

// Adds the regular file `path` to the list in the person's data folder. A list that cannot be
// read or understood is left as it is, and any failure is silent: remembering is not what the
// person asked the dialog for.
void RememberChosenFile(const std::string& path);

}  // namespace platform::dialogs
