#include "tests/support/window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vellumark::testsupport {
namespace {

std::string StateFile() {
  const char* state = std::getenv("VELLUMARK_XVFB_STATE");
  return state ? std::string(state) + "/wm.pid" : std::string();
}

}  // namespace

WindowManager::WindowManager(bool replace) {
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (replace) {
      execlp("openbox", "openbox", "--sm-disable", "--replace", static_cast<char*>(nullptr));
    } else {
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  if (pid_ > 0 && !StateFile().empty()) std::ofstream(StateFile()) << pid_ << "\n";
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  if (!StateFile().empty()) std::remove(StateFile().c_str());
}

}  // namespace vellumark::testsupport
