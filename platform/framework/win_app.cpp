/*
 * Starts the application and pumps its messages. Constructing a CWinApp records it in g_app, where
 * FrameworkMain looks for it, so the object must exist first. FrameworkMain then opens the
 * display, and RunApplication calls InitInstance and Run. From there the exit status comes from
 * ExitInstance.
 */
#include "platform/framework/win_app.h"

#include <cerrno>
#include <cstdio>

#include "platform/backend/x11_backend.h"
#include "platform/framework/wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CObject)

namespace {

CWinApp* g_app = nullptr;

bool HasMainWindow(const CWinApp& app) {
  return app.m_pMainWnd && IsWindow(app.m_pMainWnd->m_hWnd);
}

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp(LPCSTR app_name)
    : m_nCmdShow(SW_SHOWNORMAL),
      m_hInstance(GetModuleHandleA(nullptr)),
      app_name_(app_name ? app_name : program_invocation_short_name) {
  m_pszAppName = app_name_.c_str();
  g_app = this;
}

CWinApp::~CWinApp() {
  // A later application object may have taken over g_app; destroying the earlier one must not
  // clear it.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  if (!HasMainWindow(*this)) return ExitInstance();
  MSG msg;
  for (;;) {
    LONG idle_count = 0;
    // PM_NOREMOVE leaves the message for GetMessageA below. OnIdle gets 0, 1, 2 and so on until it
    // answers FALSE or a message arrives.
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle_count++)) {
    }
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      exit_code_ = static_cast<int>(msg.wParam);
      return ExitInstance();
    }
    // A negative result is an error, not WM_QUIT, so exit_code_ keeps its value.
    if (got < 0) return ExitInstance();
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

BOOL CWinApp::OnIdle(LONG) {
  CWnd::DeleteTempMap();
  return FALSE;
}

int CWinApp::ExitInstance() { return exit_code_; }

void CWinApp::ReportNoDisplay(const std::string& display_name) {
  std::fprintf(stderr, "%s: cannot open display %s\n", m_pszAppName, display_name.c_str());
}

namespace platform::framework {

int RunApplication(CWinApp& app) {
  if (!app.InitInstance()) return app.ExitInstance();
  return app.Run();
}

int FrameworkMain(int, char**) {
  CWinApp* app = AfxGetApp();
  if (!app) {
    std::fprintf(stderr, "%s: no application object\n", program_invocation_short_name);
    return 1;
  }
  std::string display_name;
  if (!StartX11Backend(&display_name)) {
    app->ReportNoDisplay(display_name);
    return 1;
  }
  return RunApplication(*app);
}

}  // namespace platform::framework
