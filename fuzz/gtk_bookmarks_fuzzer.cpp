// Any bytes as a GTK bookmarks file: each bookmark read names an absolute local path without a
// slash at the end (but "/") and no NUL byte, has a label from its line or its folder's name, and
// comes from a line of its own, so there are never more bookmarks than lines.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/files/gtk_bookmarks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto bookmarks = platform::files::ParseGtkBookmarks(text);
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  FUZZ_CHECK(bookmarks.size() <= lines);
  for (const auto& bookmark : bookmarks) {
    FUZZ_CHECK(!bookmark.path.empty() && bookmark.path.front() == '/');
    FUZZ_CHECK(bookmark.path == "/" || bookmark.path.back() != '/');
    FUZZ_CHECK(!bookmark.label.empty());
    FUZZ_CHECK(bookmark.path.find('\0') == std::string::npos);
    // A label is the rest of its line, or else the folder's own name.
    const std::string name = bookmark.path.substr(bookmark.path == "/" ? 0 : bookmark.path.rfind('/') + 1);
    FUZZ_CHECK(bookmark.label == name || (text.find(bookmark.label) != std::string::npos &&
                                          bookmark.label.find('\n') == std::string::npos));
  }
  return 0;
}
