// What tells one version of a file from the next: its modification time and its size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::thumbnails {

struct FileStamp {
  std::int64_t mtime_seconds = 0;
  std::int64_t mtime_nanoseconds = 0;
  std::uint64_t size = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file that this process can open for reading. Nothing for a missing or
// unreadable file, a folder, a device or a pipe: those have no thumbnail, and the shared cache
// is neither read nor written for them.
std::optional<FileStamp> StampOfReadableFile(const std::string& path);

}  // namespace platform::thumbnails
