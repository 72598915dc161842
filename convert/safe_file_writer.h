// Replaces a file's contents so that a failure never leaves a truncated or destroyed file.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace vellumark {

struct SaveResult {
  bool ok = false;
  std::string error;  // the system's reason when !ok
};

// How a replacement is written. Output the user asked for is flushed to disk before it takes
// the old file's place; a cache entry, which can always be made again, need not be.
struct SaveOptions {
  mode_t mode = 0666;  // less the umask, as for any new file
  bool flush_to_disk = true;
};

// Writes `bytes` to a new temporary file in the same folder as `path`, checks every write, the
// flush to disk (when asked for) and the close, then renames it onto `path`. On any failure the
// temporary is removed and a file already at `path` stays as it was.
SaveResult ReplaceFileContents(const std::string& path, std::string_view bytes,
                               const SaveOptions& options = {});

}  // namespace vellumark
