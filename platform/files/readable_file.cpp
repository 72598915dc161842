/*
 * Tests a file's kind twice, by name before the open and by descriptor after it, because the name
 * can change hands in between. A failure travels as a FileCheck, with the errno where a system
 * call failed, and DescribeFileProblem later words it. An OpenedFile owns its descriptor, while
 * ReadFileStart only borrows one.
 */
#include "platform/files/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace platform::files {

namespace {

FileCheck Failure(FileProblem problem, int error = 0) { return FileCheck{problem, error}; }

// ENOTDIR comes when a name on the way is a file, as in "a.txt/b", so nothing can exist there.
FileCheck FromError(int error) {
  const bool missing = error == ENOENT || error == ENOTDIR;
  return Failure(missing ? FileProblem::kMissing : FileProblem::kUnreadable, error);
}

FileCheck FromKind(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return Failure(FileProblem::kIsFolder);
  if (!S_ISREG(status.st_mode)) return Failure(FileProblem::kNotRegular);
  return FileCheck{};
}

}  // namespace

// Any failure of stat counts as kMissing here, a refused permission included, whereas
// OpenReadableFile tells the two apart.
FileKind KindOfFile(const char* path) {
  struct stat status {};
  if (path == nullptr || ::stat(path, &status) != 0) return FileKind::kMissing;
  if (S_ISDIR(status.st_mode)) return FileKind::kFolder;
  return S_ISREG(status.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

OpenedFile::~OpenedFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_) {}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    size_ = other.size_;
  }
  return *this;
}

FileCheck OpenReadableFile(const char* path, OpenedFile& file) {
  // Closes what the caller's object held before, so no early return leaves an old file open in it.
  file = OpenedFile();
  if (path == nullptr || *path == '\0') return Failure(FileProblem::kMissing, ENOENT);
  struct stat status {};
  if (::stat(path, &status) != 0) return FromError(errno);
  if (const FileCheck kind = FromKind(status); !kind.ok()) return kind;

  // O_NONBLOCK keeps the open from waiting on a writer should a FIFO have taken the file's
  // place since the stat above; for a regular file it changes nothing. O_NOCTTY keeps a
  // terminal that took its place from becoming ours.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FromError(errno);
  FileCheck check;
  if (::fstat(fd, &status) != 0) {
    // errno is read here, before the close below can change it.
    check = Failure(FileProblem::kUnreadable, errno);
  } else {
    check = FromKind(status);
  }
  if (!check.ok()) {
    ::close(fd);
    return check;
  }
  // The size is the one fstat gave, so it belongs to the opened file and not to the earlier name.
  file = OpenedFile(fd, static_cast<std::uint64_t>(status.st_size));
  return check;
}

FileCheck CheckReadableFile(const char* path) {
  OpenedFile file;
  return OpenReadableFile(path, file);
}

std::optional<std::string> ReadFileStart(int descriptor, std::size_t count) {
  // A chunk at a time: the count is a bound, and most files are far below it.
  std::string bytes;
  char chunk[65536];
  while (bytes.size() < count) {
    // For a count of 100000 the first pass asks for 65536 bytes and, if all arrive, the second for
    // 34464.
    const std::size_t want = std::min(sizeof chunk, count - bytes.size());
    const ssize_t n = pread(descriptor, chunk, want, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    // The file ended before the count: the shorter text is a success, and an empty file gives an
    // empty string.
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::string DescribeFileProblem(const FileCheck& check) {
  switch (check.problem) {
    case FileProblem::kNone:
      return "";
    case FileProblem::kMissing:
      return "does not exist";
    case FileProblem::kIsFolder:
      return "is a folder";
    case FileProblem::kNotRegular:
      return "not a regular file";
    case FileProblem::kUnreadable:
      break;
  }
  return std::generic_category().message(check.error);
}

}  // namespace platform::files
