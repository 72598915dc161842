// X error handling for the x11 backend (private: includes Xlib). A protocol error is reported and
// the program goes on; losing the connection to the X server ends the program with a message,
// since nothing can be shown any more and waiting would hang.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

// Installs the process-wide Xlib error handlers (once).
void InstallErrorHandlers();

// Catches the protocol errors caused by requests on `display` from this thread while it lives,
// so that a request that may fail (attaching shared memory, reading a property of a window that
// may be gone) can be tried quietly.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits until the server has answered every request so far; the first error code caught
  // (0 when none).
  int Sync();

  // Called by the handler.
  static bool Catch(const XErrorEvent& error);

 private:
  Display* display_;
  int error_ = 0;
  ErrorTrap* previous_;
};

}  // namespace platform::x11
