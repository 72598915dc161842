#include "filedialog/open_test.h"

#include <sys/stat.h>

#include <cstdio>

namespace vellumark {

bool CanOpenForReading(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  struct stat status {};
  const bool is_file = fstat(fileno(file), &status) == 0 && !S_ISDIR(status.st_mode);
  std::fclose(file);
  return is_file;
}

}  // namespace vellumark
