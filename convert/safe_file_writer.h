// Replaces a file's contents so that a failure never leaves a truncated or destroyed file.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace vellumark {

struct SaveResult {
  bool ok = false;
  std::string error;        // the system's reason when !ok
  std::string failed_path;  // the file that could not be saved, when !ok
};

// How a replacement is written. Output the user asked for is flushed to disk before it takes
// the old file's place; a cache entry, which can always be made again, need not be.
struct SaveOptions {
  mode_t mode = 0666;  // less the umask, as for any new file
  bool flush_to_disk = true;
  // Counted as one converted file once every file is in place (what an interrupted command
  // line reports; see StopOutputs in pending_outputs.h).
  bool completes_conversion = false;
};

struct FileContents {
  std::string path;
  std::string_view bytes;
};

// Writes `bytes` to a new temporary file in the same folder as `path`, checks every write, the
// flush to disk (when asked for) and the close, then renames it onto `path`. On any failure the
// temporary is removed and a file already at `path` stays as it was.
//
// When `path` is a symbolic link (or a chain of them), the file it points to is replaced, made
// beside that file, and the link stays a link, as writing through it would leave it; a dangling
// link gets a new file where it points. A FIFO, socket or device at the end is refused ("not a
// regular file"), since renaming over it would replace the node itself. The temporary is a
// pending output (pending_outputs.h) until it takes its name.
SaveResult ReplaceFileContents(const std::string& path, std::string_view bytes,
                               const SaveOptions& options = {});

// Replaces several files in order, as ReplaceFileContents does each: every file is written
// completely under its temporary name, and at the first one that cannot be written the rest are
// left alone. The files written are then renamed into place together, in one step that an
// interruption cannot split. The result reports the first file that failed.
SaveResult ReplaceFilesContents(const std::vector<FileContents>& files,
                                const SaveOptions& options = {});

}  // namespace vellumark
