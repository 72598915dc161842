#include "filedialog/open_test.h"

#include "platform/files/readable_file.h"

namespace vellumark {

bool CanOpenForReading(const char* path) { return platform::files::CheckReadableFile(path).ok(); }

}  // namespace vellumark
