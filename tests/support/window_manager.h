// A real window manager (openbox) on the test display, for the length of one test.
#pragma once

#include <sys/types.h>

namespace vellumark::testsupport {

// Starts openbox on $DISPLAY. Its process id also goes to the xvfb fixture's state folder, so
// that stopping the fixture ends it should the test die first. Whether it answers requests yet
// is for the caller to wait for (XProbe::WaitForWindowManager).
class WindowManager {
 public:
  // With `replace`, the new manager takes over from one that runs (openbox --replace).
  explicit WindowManager(bool replace = false);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace vellumark::testsupport
