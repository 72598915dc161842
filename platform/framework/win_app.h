// CWinApp: the application object. One global object of a class derived from it exists; the
// framework's main() (framework_main.cpp, its own build target) opens the display and calls
// platform::framework::RunApplication, which runs InitInstance and then the message loop until
// the main window is gone.
#pragma once

#include <string>

#include "platform/framework/object.h"

class CWnd;

// The application: start-up (InitInstance), the message loop with idle time (Run, OnIdle) and
// the end (ExitInstance). Constructing it makes it the application AfxGetApp() returns.
class CWinApp : public CObject {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // Without a name the application takes the executable's name.
  explicit CWinApp(LPCSTR app_name = nullptr);
  ~CWinApp() override;

  // Creates the main window and stores it in m_pMainWnd; FALSE ends the application at once.
  virtual BOOL InitInstance();
  // The message loop: idle time (OnIdle with a count from 0) whenever the queue is empty, then
  // the next message; ends on WM_QUIT, which destroying the main window posts. Returns
  // ExitInstance's result. Without a main window after InitInstance there is nothing to wait
  // for, and Run returns at once.
  virtual int Run();
  // Idle-time work; TRUE asks for more. The base frees temporary window and device-context
  // wrappers and answers FALSE.
  virtual BOOL OnIdle(LONG count);
  // The process's exit status: the WM_QUIT code.
  virtual int ExitInstance();
  // Tells the user that no display could be opened (the framework's main() then ends with 1).
  virtual void ReportNoDisplay(const std::string& display_name);

  // The main window; when it is destroyed the message loop ends.
  CWnd* m_pMainWnd = nullptr;
  // How the main window is first shown.
  int m_nCmdShow;
  LPCSTR m_pszAppName;
  HINSTANCE m_hInstance;

 protected:
  int exit_code_ = 0;

 private:
  std::string app_name_;
};

// The application object, or nullptr before it is built.
CWinApp* AfxGetApp();

namespace platform::framework {

// InitInstance, then Run (or ExitInstance when InitInstance failed). The display must be open.
int RunApplication(CWinApp& app);
// What the framework's main() does: finds the application, opens the X display (reporting a
// failure through ReportNoDisplay, status 1) and runs the application.
int FrameworkMain(int argc, char** argv);

}  // namespace platform::framework
