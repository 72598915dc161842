#include "app/my_app.h"

#include <cstdio>

#include "app/main_window.h"

CMyApp::~CMyApp() = default;

BOOL CMyApp::InitInstance() {
  auto* window = new CMainWindow;
  if (!window->m_hWnd) {
    // Without its window the program has nothing to offer; say so rather than end quietly.
    delete window;
    std::fprintf(stderr, "%s: cannot create the main window\n", m_pszAppName);
    exit_code_ = 1;
    return FALSE;
  }
  m_pMainWnd = window;
  m_pMainWnd->ShowWindow(m_nCmdShow);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

BOOL CMyApp::OnIdle(LONG count) { return CWinApp::OnIdle(count); }
