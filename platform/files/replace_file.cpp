/*
 * Builds the new file under a hidden name beside the target, and the rename is the last step, so a
 * failure before it leaves the target as it was. Once the temporary file exists, each failure path
 * unlinks it.
 */
#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::files {
namespace {

bool WriteAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = write(descriptor, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the content, so the loop goes on with what is left.
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool Fail(int* error, int value) {
  if (error) *error = value;
  return false;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, std::string_view content, mode_t new_mode,
                        int* error) {
  mode_t mode = new_mode;
  struct stat old {};
  // The mask drops the file type and keeps the permission, set-id and sticky bits.
  if (stat(path.c_str(), &old) == 0) mode = old.st_mode & 07777;

  const std::size_t slash = path.rfind('/');
  // "/a/b.txt" gives "/a/.b.txt.XXXXXX", whose X's mkostemp replaces in place.
  std::string temporary = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                          "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return Fail(error, errno);
  // The content is on the disk before the name points at it, so that a crash leaves the old
  // file or the new one, not an empty one.
  const bool written = fchmod(descriptor, mode) == 0 && WriteAll(descriptor, content) &&
                       fsync(descriptor) == 0;
  // Saved at once, since close and unlink may overwrite errno.
  const int write_error = errno;
  if (close(descriptor) != 0 || !written) {
    unlink(temporary.c_str());
    return Fail(error, written ? EIO : write_error);
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    unlink(temporary.c_str());
    return Fail(error, rename_error);
  }
  return true;
}

}  // namespace platform::files
