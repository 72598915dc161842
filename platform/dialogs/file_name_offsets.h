// Where the name and the extension start in a chosen path, as the open-file dialog reports them
// in nFileOffset and nFileExtension. No window system.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::dialogs {

struct FileNameOffsets {
  std::size_t name;       // the first byte after the last slash
  std::size_t extension;  // see OffsetsInPath
};

// The extension is what follows the last dot of the name ("gz" in "a.tar.gz"); a dot in a
// folder's name or at the start of a hidden file's name starts none. As the platform documents
// it: a name without an extension gets the offset of the path's terminating NUL, and a name
// that ends in a dot (the person said "no extension") gets 0.
FileNameOffsets OffsetsInPath(std::string_view path);

}  // namespace platform::dialogs
