// CStatic: a "Static" control (a label or a plain pane) as a window object.
#pragma once

#include "platform/controls/controls.h"
#include "platform/framework/wnd.h"

// A static control, created as a child with Create.
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  CStatic() = default;

  // Without an identifier the control gets 0xFFFF, the platform's "no identifier".
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};
