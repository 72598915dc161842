// The person's own places that Look in offers below the folder's ancestors, as the desktop's
// other open dialogs do: the well-known folders of xdg-user-dirs, then the GTK bookmarks.
#pragma once

#include <string>
#include <vector>

namespace platform::dialogs {

struct Place {
  std::string path;
  std::string label;  // as the files give it: the folder's own name, or the bookmark's label
};

// Desktop, Pictures, Documents and Downloads as user-dirs.dirs names them, then the bookmarked
// folders on this machine, each only when it exists as a folder and only once. The files are
// read from $XDG_CONFIG_HOME (when absolute) or `home`/.config.
std::vector<Place> PersonalPlaces(const std::string& home);

}  // namespace platform::dialogs
