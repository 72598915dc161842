// The test every picture source passes before it is read: regular files open, everything else
// is refused for a reason a person can read, and a FIFO, socket or device is never opened.
#include "platform/files/readable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "tests/support/special_files.h"

namespace {

using platform::files::CheckReadableFile;
using platform::files::DescribeFileProblem;
using platform::files::FileCheck;
using platform::files::FileProblem;
using vellumark::testsupport::FifoReaderWatch;
using vellumark::testsupport::SpecialFiles;

// The table pairs each path with both the problem and its text, so the kind and the words shown to
// a person cannot drift apart. Links are judged by what they lead to.
TEST(ReadableFile, RegularFilesPassAndEverythingElseSaysWhy) {
  const SpecialFiles special;
  const std::string folder = special.folder();
  const std::string file = folder + "/photo.jpg";
  // The unnamed stream is closed at the end of the statement, so the file is complete before it is
  // checked.
  std::ofstream(file) << "bytes";
  const std::string empty = folder + "/empty.png";
  // The braces matter: with parentheses this would declare a stream variable called empty, and no
  // file would be made.
  std::ofstream{empty};
  const std::string file_link = folder + "/photo-link.jpg";
  ASSERT_EQ(symlink(file.c_str(), file_link.c_str()), 0);
  const std::string dangling = folder + "/dangling.jpg";
  ASSERT_EQ(symlink((folder + "/gone.jpg").c_str(), dangling.c_str()), 0);
  const std::string loop = folder + "/loop.jpg";
  // The link names itself, so following it never ends and the system gives up with ELOOP, whose
  // message the table expects. The path is there but leads nowhere, so it counts as unreadable and
  // not as missing.
  ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);

  struct Case {
    std::string what;
    std::string path;
    FileProblem problem;
    std::string reason;
  };
  const Case cases[] = {
      {"regular file", file, FileProblem::kNone, ""},
      {"link to a regular file", file_link, FileProblem::kNone, ""},
      {"empty regular file", empty, FileProblem::kNone, ""},
      {"missing file", folder + "/missing.jpg", FileProblem::kMissing, "does not exist"},
      {"missing folder on the way", folder + "/no/photo.jpg", FileProblem::kMissing,
       "does not exist"},
      {"a file taken for a folder", file + "/photo.jpg", FileProblem::kMissing, "does not exist"},
      {"dangling link", dangling, FileProblem::kMissing, "does not exist"},
      {"empty path", "", FileProblem::kMissing, "does not exist"},
      {"folder", folder, FileProblem::kIsFolder, "is a folder"},
      {"root folder", "/", FileProblem::kIsFolder, "is a folder"},
      {"link loop", loop, FileProblem::kUnreadable, "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    const FileCheck check = CheckReadableFile(c.path.c_str());
    EXPECT_EQ(check.problem, c.problem) << c.what;
    EXPECT_EQ(DescribeFileProblem(check), c.reason) << c.what;
  }
  // Outside the table because a std::string cannot hold a null pointer.
  EXPECT_EQ(CheckReadableFile(nullptr).problem, FileProblem::kMissing);
}

TEST(ReadableFile, FifosSocketsAndDevicesAreRefusedWithoutBeingOpened) {
  const SpecialFiles special;
  // The watch has to be in place before the first check, or an opening of the FIFO could go
  // unnoticed. Opening one to read could also block until a writer comes.
  FifoReaderWatch watch(special.fifo());
  for (const auto& file : special.all()) {
    const FileCheck check = CheckReadableFile(file.path.c_str());
    EXPECT_EQ(check.problem, FileProblem::kNotRegular) << file.what;
    EXPECT_EQ(DescribeFileProblem(check), "not a regular file") << file.what;
  }
  EXPECT_EQ(watch.readers_seen(), 0) << "the FIFO was opened for reading";
}

TEST(ReadableFile, AFileWithoutReadPermissionCannotBeRead) {
  // Root passes the permission check whatever the mode, so the refusal expected below would not
  // come.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const SpecialFiles special;
  const std::string file = special.folder() + "/secret.png";
  std::ofstream(file) << "bytes";
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  const FileCheck check = CheckReadableFile(file.c_str());
  EXPECT_EQ(check.problem, FileProblem::kUnreadable);
  // The system's error number is kept beside the problem, and the description is made from it.
  EXPECT_EQ(check.error, EACCES);
  EXPECT_EQ(DescribeFileProblem(check), "Permission denied");
}

}  // namespace
