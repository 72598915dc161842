// CMyApp: the application object of vellumark. The program's one instance is a global object in
// vellumark_main.cpp; start reading there.
#pragma once

#include "platform/framework/framework.h"

// Start-up makes and shows the main window; the framework's message loop does the rest, until
// that window is closed.
class CMyApp : public CWinApp {
 public:
  // No application name: the framework takes the executable's.
  CMyApp() = default;
  ~CMyApp() override;

  BOOL InitInstance() override;
  // The program has no idle-time work of its own.
  BOOL OnIdle(LONG count) override;
};
