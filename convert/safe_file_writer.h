// Replaces a file's contents so that a failure never leaves a truncated or destroyed file.
#pragma once

#include <string>
#include <string_view>

namespace vellumark {

struct SaveResult {
  bool ok = false;
  std::string error;  // the system's reason when !ok
};

// Writes `bytes` to a new temporary file in the same folder as `path`, checks every write, the
// flush to disk and the close, then renames it onto `path`. On any failure the temporary is
// removed and a file already at `path` stays as it was. The file gets the permissions of an
// ordinary new file (0666 less the umask).
SaveResult ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace vellumark
