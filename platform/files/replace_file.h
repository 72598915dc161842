// Replacing a file's whole content so that a reader at any moment sees either the old file or the
// new one, never a part: the new content goes into a temporary file in the same folder, which is
// then renamed over the old. No window system.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::files {

// Writes `content` to `path` that way, keeping the mode of the file it replaces (`new_mode`
// for a file that did not exist). The folder must exist. False, with the old file untouched
// and no temporary file left behind, when anything fails; `error` then holds the errno.
bool ReplaceFileContent(const std::string& path, std::string_view content, mode_t new_mode,
                        int* error = nullptr);

}  // namespace platform::files
