// CWnd's window operations: thin members over the platform functions of the bound window.
#include "platform/framework/dc.h"
#include "platform/framework/wnd.h"

// Its m_hWnd stays nullptr, which equals HWND_TOP, so SetWindowPos can pass the handle on without
// a special case.
const CWnd CWnd::wndTop;

LRESULT CWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) const {
  return ::SendMessageA(m_hWnd, message, wparam, lparam);
}

// Returns before the message is handled, so anything lparam points to must outlive this call;
// SendMessage waits for the answer instead.
BOOL CWnd::PostMessage(UINT message, WPARAM wparam, LPARAM lparam) const {
  return ::PostMessageA(m_hWnd, message, wparam, lparam);
}

// These lookups go through FromHandle: the result is nullptr when there is no such window, and may
// be a temporary wrapper that the next idle time frees.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }

// The client rectangle starts at 0, 0, while GetWindowRect answers in screen coordinates.
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const {
  POINT top_left{rect->left, rect->top};
  POINT bottom_right{rect->right, rect->bottom};
  ::ScreenToClient(m_hWnd, &top_left);
  ::ScreenToClient(m_hWnd, &bottom_right);
  *rect = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  // In a mirrored window x runs leftwards, so the converted left edge is the larger one.
  if (GetExStyle() & WS_EX_LAYOUTRTL) static_cast<CRect*>(rect)->SwapLeftRight();
}

void CWnd::ClientToScreen(LPRECT rect) const {
  POINT top_left{rect->left, rect->top};
  POINT bottom_right{rect->right, rect->bottom};
  ::ClientToScreen(m_hWnd, &top_left);
  ::ClientToScreen(m_hWnd, &bottom_right);
  *rect = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  // Mirroring reverses the horizontal order here too: if client x 10 and 50 map to screen 490 and
  // 450, the swap gives left 450 and right 490.
  if (GetExStyle() & WS_EX_LAYOUTRTL) static_cast<CRect*>(rect)->SwapLeftRight();
}

BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height,
                        UINT flags) {
  // A null insert_after also means the top of the Z order, not "leave unchanged"; that takes
  // SWP_NOZORDER in flags.
  return ::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : HWND_TOP, x, y, width,
                        height, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  // Right and bottom are exclusive edges: {10, 20, 110, 70} becomes position 10, 20 and size 100
  // by 50.
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// The result tells whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
// The result is nonzero if the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
// Returns the window that had the focus before, or nullptr if there was none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::GetWindowTextA(m_hWnd, buffer, size); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

void CWnd::GetWindowText(CString& text) const {
  // The length leaves out the terminating zero, hence the + 1 below: five characters need a size
  // of 6.
  const int length = GetWindowTextLength();
  ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer();
}

// The control does not take ownership of the font, so the caller must keep it alive while the
// control uses it. The low word of lparam carries the redraw flag.
void CWnd::SetFont(HFONT font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw ? 1 : 0, 0));
}

// A null result means that the control uses the system font.
HFONT CWnd::GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  // The handle is read from the wrapper before ForgetTemporary drops it; callers must not use dc
  // afterwards.
  const int released = ::ReleaseDC(m_hWnd, dc->m_hDC);
  CDC::ForgetTemporary(dc);
  return released;
}
