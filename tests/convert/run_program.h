// Runs another program (Ghostscript, ImageMagick's convert, our command line) without a shell.
#pragma once

#include <string>
#include <vector>

namespace vellumark::testing {

struct ProgramResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;  // what it wrote to standard output
  std::string err;  // what it wrote to standard error
};

// Runs argv[0] (looked up in PATH) with the arguments as given, in `folder` when one is given,
// and waits for it.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& folder = "");

// A program running beside the test, its standard output read as it comes, so that the test can
// act at a point the program has reached. Killed on destruction if still running.
class BackgroundProgram {
 public:
  // `environment`: "NAME=value" entries added to the test's own environment.
  BackgroundProgram(const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment = {});
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  // Reads standard output until it holds `count` lines; false when the program closed it first.
  bool WaitForLines(std::size_t count);
  void Signal(int number);
  // Reads the rest of the output and waits for the program to end.
  ProgramResult Finish();

 private:
  int pid_ = -1;
  int out_ = -1;  // the read end of the program's standard output
  std::string out_text_;
  std::string err_path_;
  std::string folder_;
};

}  // namespace vellumark::testing
