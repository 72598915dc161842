#include "convert/safe_file_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <system_error>

#include "convert/pending_outputs.h"

namespace vellumark {

namespace {

// What FollowLinks reports for a FIFO, socket or device, beside the system's error numbers.
constexpr int kNotRegularFile = -1;

std::string ErrorText(int error) {
  return error == kNotRegularFile ? "not a regular file" : std::generic_category().message(error);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string ReadLink(const std::string& link) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// The file that a write to `path` would land in: `path` itself, or, when it is a symbolic
// link, whatever the chain of links ends at, whether that exists yet or not. Replacing that
// file keeps the links as they are, as writing through them would.
bool FollowLinks(const std::string& path, std::string& target, int& error) {
  // The system's own limit on links followed in one lookup.
  constexpr int kMaxLinks = 40;
  target = path;
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
      if (errno == ENOENT) return true;  // a new file, or a dangling link's target
      error = errno;
      return false;
    }
    if (!S_ISLNK(status.st_mode)) {
      // Renaming over a FIFO or a device would replace the node itself (as root, even
      // /dev/null); writing into one can block. Neither is an output file.
      if (S_ISREG(status.st_mode)) return true;
      error = S_ISDIR(status.st_mode) ? EISDIR : kNotRegularFile;
      return false;
    }
    std::string next = ReadLink(target);
    if (next.empty()) {
      error = errno;
      return false;
    }
    if (next[0] != '/') next = FolderOf(target) + "/" + next;
    target = std::move(next);
  }
  error = ELOOP;
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `bytes` to a new pending temporary in `folder`, checking every write, the flush to disk
// (when asked for) and the close. Returns 0 with `temporary` set, or the error number, with
// nothing left behind.
int WriteTemporary(const std::string& folder, std::string_view bytes, const SaveOptions& options,
                   std::string& temporary) {
  const int fd = CreatePendingTemporary(folder, options.mode, temporary);
  if (fd < 0) return errno;
  int error = 0;
  if (!WriteAll(fd, bytes)) {
    error = errno;
  } else if (options.flush_to_disk && ::fsync(fd) != 0) {
    // Without the flush, a crash right after the rename could leave an empty file in place of
    // both the earlier output and the new one.
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) DiscardPendingTemporary(temporary);
  return error;
}

}  // namespace

SaveResult ReplaceFileContents(const std::string& path, std::string_view bytes,
                               const SaveOptions& options) {
  return ReplaceFilesContents({{path, bytes}}, options);
}

SaveResult ReplaceFilesContents(const std::vector<FileContents>& files,
                                const SaveOptions& options) {
  std::vector<PendingRename> written;
  SaveResult result{true, "", ""};
  for (const FileContents& file : files) {
    PendingRename rename;
    int error = 0;
    if (FollowLinks(file.path, rename.path, error)) {
      error = WriteTemporary(FolderOf(rename.path), file.bytes, options, rename.temporary);
    }
    if (error != 0) {
      result = {false, ErrorText(error), file.path};
      break;
    }
    written.push_back(std::move(rename));
  }
  std::size_t failed = 0;
  const int error =
      CommitPendingTemporaries(written, options.completes_conversion && result.ok, failed);
  if (error != 0) return {false, ErrorText(error), files[failed].path};
  return result;
}

}  // namespace vellumark
