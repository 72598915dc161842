#include "platform/files/gtk_bookmarks.h"

#include <algorithm>

#include "platform/files/local_file_uri.h"

namespace platform::files {
namespace {

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<GtkBookmark> ParseGtkBookmarks(std::string_view text) {
  std::vector<GtkBookmark> bookmarks;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // A file written on another system may end its lines with CR LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t space = line.find(' ');
    const std::optional<std::string> path = LocalPathOfUri(line.substr(0, space));
    // A NUL byte cannot be in a path: the folder opened would be another, shorter one.
    if (!path || path->empty() || path->find('\0') != std::string::npos) continue;
    GtkBookmark bookmark{*path, {}};
    while (bookmark.path.size() > 1 && bookmark.path.back() == '/') bookmark.path.pop_back();
    if (space != std::string_view::npos) bookmark.label = line.substr(space + 1);
    if (bookmark.label.empty()) bookmark.label = BaseName(bookmark.path);
    bookmarks.push_back(std::move(bookmark));
  }
  return bookmarks;
}

}  // namespace platform::files
