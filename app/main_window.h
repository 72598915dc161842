// CMainWindow: the program's one window. It shows the instruction lines and runs the two
// conversion commands, one per mouse button.
#pragma once

#include "platform/api.h"
#include "platform/framework/framework.h"

// The main window: a frame window titled "main" that paints seven lines of instructions at fixed
// places. It is made with new and deletes itself when its window is destroyed.
class CMainWindow : public CFrameWnd {
 public:
  // Creates the window (not yet shown), then stores the banner line.
  CMainWindow();
  ~CMainWindow() override;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  // Left button: a grayscale EPS of the picture chosen in the previewing open-file dialog.
  void OnLButtonDown(UINT flags, CPoint point);
  // Right button: a colour EPS.
  void OnRButtonDown(UINT flags, CPoint point);
  void OnPaint();

  DECLARE_MESSAGE_MAP()

 private:
  // One conversion command: the dialog, the conversion of the chosen file (gray when
  // `grayscale` is nonzero), then the click's default handling and a posted repaint.
  void RunConversionCommand(int grayscale);

  CString m_banner;
};
