/*
 * Supplies the system's button window class to the base class's Create.
 */
#include "platform/framework/button.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_BUTTONA, caption, style, rect, parent, id);
}
