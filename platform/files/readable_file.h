// Whether a path names a file that can be read to its end without waiting on anyone: the test
// every picture source passes before it is read. No window system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::files {

// Why a path failed the test.
enum class FileProblem {
  kNone,        // a regular file that opened for reading
  kMissing,     // nothing by that name (or a folder on the way is missing)
  kUnreadable,  // it exists but cannot be opened for reading (permissions, a link loop, ...)
  kIsFolder,    // a folder
  kNotRegular,  // a FIFO, a socket, a character or block device (or a link to one)
};

struct FileCheck {
  FileProblem problem = FileProblem::kNone;
  int error = 0;  // the system's error number behind kMissing and kUnreadable, else 0

  bool ok() const { return problem == FileProblem::kNone; }
};

// What a path names, links followed, found without opening it.
enum class FileKind { kMissing, kRegular, kFolder, kOther };
FileKind KindOfFile(const char* path);

// A regular file open for reading; the descriptor is closed with the object. Whoever holds it
// reads the very file that passed the test, whatever happens to its name meanwhile.
class OpenedFile {
 public:
  OpenedFile() = default;
  OpenedFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
  ~OpenedFile();
  OpenedFile(OpenedFile&& other) noexcept;
  OpenedFile& operator=(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  bool is_open() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  std::uint64_t size() const { return size_; }  // in bytes, when it was opened

 private:
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
};

// Looks at what `path` names (following symbolic links) before anything opens it: a FIFO, a
// socket or a device is refused at once, since opening or reading one can wait forever or never
// end. A regular file is then opened for reading; the open cannot block even if the file was
// swapped for a FIFO in between, and what it opened is checked again. `file` is left open only
// when the check passes.
FileCheck OpenReadableFile(const char* path, OpenedFile& file);

// The same test, the file closed again at once.
FileCheck CheckReadableFile(const char* path);

// Up to `count` bytes from the start of the open file `descriptor`, read with pread (the
// descriptor's offset untouched); nothing when the file cannot be read.
std::optional<std::string> ReadFileStart(int descriptor, std::size_t count);

// The reason as a person reads it: "does not exist", "is a folder", "not a regular file", or
// the system's error text.
std::string DescribeFileProblem(const FileCheck& check);

}  // namespace platform::files
