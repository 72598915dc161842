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

}  // namespace vellumark::testing
