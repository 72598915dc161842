#include "platform/backend/x11_errors.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace platform::x11 {
namespace {

thread_local ErrorTrap* current_trap = nullptr;

int OnError(Display* display, XErrorEvent* error) {
  if (ErrorTrap::Catch(*error)) return 0;
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X error: %s (request %d.%d, resource 0x%lx)\n",
               program_invocation_short_name, text, error->request_code, error->minor_code,
               error->resourceid);
  return 0;
}

// Xlib cannot go on after this; ending at once (without running exit handlers, which would wait
// for threads that may be blocked on the dead connection) is what keeps the program from
// hanging.
int OnIoError(Display* display) {
  std::fprintf(stderr, "%s: lost the connection to the X display %s\n",
               program_invocation_short_name, DisplayString(display));
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

void InstallErrorHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnIoError);
  });
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), previous_(current_trap) {
  XSync(display_, False);  // errors of earlier requests are not ours to catch
  current_trap = this;
}

ErrorTrap::~ErrorTrap() {
  Sync();
  current_trap = previous_;
}

int ErrorTrap::Sync() {
  XSync(display_, False);
  return error_;
}

bool ErrorTrap::Catch(const XErrorEvent& error) {
  for (ErrorTrap* trap = current_trap; trap; trap = trap->previous_) {
    if (trap->display_ != error.display) continue;
    if (trap->error_ == 0) trap->error_ = error.error_code;
    return true;
  }
  return false;
}

}  // namespace platform::x11
