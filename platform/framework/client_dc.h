// Device contexts that belong to a window for the lifetime of the object.
#pragma once

#include "platform/framework/dc.h"

class CWnd;

// The whole client area of a window (GetDC/ReleaseDC), not clipped to what needs painting.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

// The painting context of a WM_PAINT handler (BeginPaint/EndPaint), which validates the
// region that needed painting when the object goes.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd;
};
