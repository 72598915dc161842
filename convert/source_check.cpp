#include "convert/source_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace vellumark {

SourceCheck CheckSourceReadable(const char* path) {
  SourceCheck check;
  if (path == nullptr) {
    check.problem = SourceProblem::kMissing;
    return check;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    const int error = errno;
    check.problem = (error == ENOENT || error == ENOTDIR) ? SourceProblem::kMissing
                                                           : SourceProblem::kUnreadable;
    check.detail = std::generic_category().message(error);
    return check;
  }
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    check.problem = SourceProblem::kIsFolder;
  }
  std::fclose(file);
  return check;
}

}  // namespace vellumark
