#include "platform/thumbnails/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::thumbnails {

std::optional<FileStamp> StampOfReadableFile(const std::string& path) {
  // Opening is the honest test of readability; O_NONBLOCK keeps a pipe from holding us up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  ::close(fd);
  if (!regular) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(status.st_mtim.tv_sec),
                   static_cast<std::int64_t>(status.st_mtim.tv_nsec),
                   static_cast<std::uint64_t>(status.st_size)};
}

}  // namespace platform::thumbnails
