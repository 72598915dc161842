/*
 * Maps the platform layer's verdict on a path to a SourceCheck, code for code.
 */
#include "convert/source_check.h"

#include "platform/files/readable_file.h"

namespace vellumark {

SourceCheck CheckSourceReadable(const char* path) {
  using platform::files::FileProblem;
  const platform::files::FileCheck file = platform::files::CheckReadableFile(path);
  SourceCheck check;
  // There is no default: a FileProblem without a case here would leave `problem` at kNone, which
  // reads as success.
  switch (file.problem) {
    case FileProblem::kNone:
      return check;
    case FileProblem::kMissing:
      check.problem = SourceProblem::kMissing;
      break;
    case FileProblem::kUnreadable:
      check.problem = SourceProblem::kUnreadable;
      break;
    case FileProblem::kIsFolder:
      check.problem = SourceProblem::kIsFolder;
      // Skips the description below, so `detail` stays empty for a folder.
      return check;
    case FileProblem::kNotRegular:
      check.problem = SourceProblem::kNotRegular;
      break;
  }
  check.detail = platform::files::DescribeFileProblem(file);
  return check;
}

}  // namespace vellumark
