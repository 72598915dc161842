// vellumark: the desktop program. The one application object below is built before main() runs;
// main() opens the X display and hands over to the framework, which runs CMyApp::InitInstance
// (my_app.cpp) and then the message loop until the main window (main_window.cpp) is closed.
// The command line is not used.
#include <cstdio>
#include <string>

#include "app/my_app.h"
#include "platform/backend/x11_backend.h"

CMyApp theApp;

int main() {
  std::string display;
  std::string problem;
  if (!platform::StartX11Backend(&display, &problem)) {
    if (problem.empty()) problem = "cannot open display";
    std::fprintf(stderr,
                 "vellumark: %s %s; without a display, vellumark-convert FILE... converts "
                 "pictures on the command line\n",
                 problem.c_str(), display.empty() ? "(DISPLAY is not set)" : display.c_str());
    return 1;
  }
  return platform::framework::RunApplication(theApp);
}
