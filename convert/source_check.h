// The open test that comes before any library work: can the source be opened for reading?
#pragma once

#include <string>

namespace vellumark {

// Why a source failed the open test.
enum class SourceProblem { kNone, kMissing, kUnreadable, kIsFolder, kNotRegular };

struct SourceCheck {
  SourceProblem problem = SourceProblem::kNone;
  std::string detail;  // the system's error text when the open failed
};

// Opens the source for reading and closes it again at once. A folder opens on this platform but
// cannot be converted, so it is reported as a failure too; a FIFO, socket or device is refused
// before anything opens it, since reading one can wait forever or never end.
SourceCheck CheckSourceReadable(const char* path);

}  // namespace vellumark
