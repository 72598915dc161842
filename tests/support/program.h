// A program started by a test as a person would start it: its own process, a chosen
// environment, its standard error kept for the test to read.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vellumark::testsupport {

// The test's environment without DISPLAY, plus DISPLAY=`display` when that is not empty.
std::vector<std::string> EnvironmentWithDisplay(const std::string& display);

// A running program; killed when the object goes if it has not ended by then.
class Program {
 public:
  Program(const std::string& path, const std::vector<std::string>& args,
          const std::vector<std::string>& env);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the program has ended (128 + the signal when a signal ended it), or
  // -1 when it still runs after `timeout_ms`.
  int WaitForExit(int timeout_ms);
  bool Running();
  // What the program wrote to standard error so far; after it ended, all of it.
  std::string Errors();

 private:
  pid_t pid_ = -1;
  int errors_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string errors_text_;
};

}  // namespace vellumark::testsupport
