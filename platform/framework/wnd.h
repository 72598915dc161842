// CWnd: a window object bound to a window handle. Messages of a bound window reach the object's
// WindowProc, which looks them up in the class's message map and passes the rest to the
// window's previous (or default) procedure.
//
// Binding: windows made with CreateEx/Create are bound from their first message when their class
// procedure is the framework's (CFrameWnd's default class), otherwise right after creation by
// replacing their procedure (subclassing); SubclassWindow binds an existing window the same
// way. FromHandle gives the bound object, or a temporary wrapper for a window no object owns
// (freed at the application's next idle time, so keep it no longer than the current message).
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"
#include "platform/framework/message_map.h"
#include "platform/framework/object.h"

class CDC;
struct CCreateContext;  // accepted for the platform's signatures; documents and views are not offered

namespace platform::framework {
struct WindowRouting;
}

// A window object: the handle it is bound to, message dispatch through the message map, and the
// window operations as members.
class CWnd : public CObject {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  // Destroys a window still bound to the object (or lets it go, on another thread).
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  // Insert-after value for SetWindowPos: the top of the Z order (HWND_TOP).
  static const CWnd wndTop;

  operator HWND() const { return m_hWnd; }  // NOLINT
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object bound to `hwnd`, or a temporary wrapper; nullptr for no handle.
  static CWnd* FromHandle(HWND hwnd);
  // The object bound to `hwnd`, or nullptr.
  static CWnd* FromHandlePermanent(HWND hwnd);
  // Frees the calling thread's temporary wrappers (window and device-context objects).
  static void DeleteTempMap();

  // Binds without touching the window's procedure (its messages do not reach the object).
  BOOL Attach(HWND hwnd);
  // Unbinds, giving the window its previous procedure back if the object had replaced it.
  HWND Detach();
  // Binds and routes the window's messages through the object.
  BOOL SubclassWindow(HWND hwnd);
  HWND UnsubclassWindow() { return Detach(); }

  // Creates a child window (WS_CHILD is added) of `parent` with control identifier `id`.
  BOOL Create(LPCSTR class_name, LPCSTR window_name, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, CCreateContext* context = nullptr);
  BOOL CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                int width, int height, HWND parent, HMENU menu_or_id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  // Hands the message being handled to the window's previous or default procedure.
  LRESULT Default();

  // The tree.
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  CWnd* GetWindow(UINT relation) const;

  // Geometry. The rectangle forms convert both corners; for a WS_EX_LAYOUTRTL window left and
  // right are swapped afterwards, so that left stays the smaller.
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height, UINT flags);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);

  // State.
  BOOL ShowWindow(int command);
  void UpdateWindow();
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  DWORD GetStyle() const;
  DWORD GetExStyle() const;

  // Text and font.
  void SetWindowText(LPCSTR text);
  int GetWindowText(LPSTR buffer, int size) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetFont(HFONT font, BOOL redraw = TRUE);
  HFONT GetFont() const;

  // A device context for the client area, wrapped; give it back with ReleaseDC.
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

 protected:
  static const ::platform::framework::MessageMap* GetThisMessageMap();
  virtual const ::platform::framework::MessageMap* GetMessageMap() const;

  // Message dispatch: WindowProc → OnWndMsg (WM_COMMAND to OnCommand, WM_NOTIFY to OnNotify,
  // the rest to the message map) → DefWindowProc for what nobody handled.
  virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
  virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  // Adjusts the creation record (class, styles) before the window is made; FALSE cancels.
  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  // Called after the window is gone (WM_NCDESTROY) and the object unbound.
  virtual void PostNcDestroy() {}

  // The default handlers: each hands its message to Default().
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnClose();
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);

  // The procedure the window had before the object replaced it; nullptr for DefWindowProcA.
  WNDPROC m_pfnSuper = nullptr;

 private:
  friend struct ::platform::framework::WindowRouting;
  bool creating_ = false;  // inside CreateEx: a failed creation must not run PostNcDestroy
};
