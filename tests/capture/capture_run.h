// The vellumark-capture program run as from a terminal, for the tests: without a display,
// within a deadline, its output and errors kept.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace capture_run {

struct Outcome {
  int status = -1;  // 124 when the deadline ended it
  std::string out;
  std::string err;
};

// Runs the program with `args` (passed through the shell, quoted) and `env` (NAME=value each)
// added to this process's environment without DISPLAY; `folder` keeps what it printed.
Outcome RunCapture(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::filesystem::path& folder);

}  // namespace capture_run
