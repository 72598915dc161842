// CWnd's creation, destruction and message dispatch.
#include "platform/framework/wnd.h"

#include "platform/framework/window_routing.h"

using platform::framework::MessageMap;
using platform::framework::MessageMapEntry;
using platform::framework::PendingWindowScope;
using platform::framework::WindowRouting;

IMPLEMENT_DYNAMIC(CWnd, CObject)

namespace platform::framework {

// Searches the given map, then the maps reached through base, so a derived class's entry hides its
// base's. Only WM_COMMAND and WM_NOTIFY also compare the code and the inclusive identifier range:
// first_id 100 with last_id 110 accepts 110 but not 111. A zero message ends each table.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id) {
  const bool keyed = message == WM_COMMAND || message == WM_NOTIFY;
  for (; map; map = map->base ? map->base() : nullptr) {
    for (const MessageMapEntry* e = map->entries; e && e->message != 0; ++e) {
      if (e->message != message) continue;
      if (keyed && (e->code != code || id < e->first_id || id > e->last_id)) continue;
      return e;
    }
  }
  return nullptr;
}

}  // namespace platform::framework

// The root of the map chain: with no entries and no base, it ends the walk in FindMessageEntry.
const MessageMap* CWnd::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const MessageMap map{nullptr, entries};
  return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::~CWnd() {
  if (!m_hWnd || FromHandlePermanent(m_hWnd) != this) return;
  // The window cannot outlive its object, or its messages would reach a dead one. Another
  // thread's window cannot be destroyed from here; it gets its own procedure back instead.
  HWND hwnd = m_hWnd;
  // Messages sent during this call reach CWnd's own virtual functions, because the derived part of
  // the object is already gone; derived handlers no longer see WM_DESTROY here.
  if (!::DestroyWindow(hwnd) && m_hWnd) Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&) { return TRUE; }

BOOL CWnd::CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu_or_id, LPVOID param) {
  // An object holds one window at a time; a second creation would lose the first handle.
  if (m_hWnd) return FALSE;
  CREATESTRUCTA cs{};
  cs.lpCreateParams = param;
  cs.hInstance = GetModuleHandleA(nullptr);
  cs.hMenu = menu_or_id;
  cs.hwndParent = parent;
  cs.cy = height;
  cs.cx = width;
  cs.y = y;
  cs.x = x;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = window_name;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  // This runs before anything is pending, so a refusal leaves nothing to undo. The creation call
  // below reads its arguments from cs, which lets an override change them.
  if (!PreCreateWindow(cs)) return FALSE;
  HWND hwnd;
  {
    // WindowRouting::WindowProc takes this object at the new window's first message. If the class
    // has another procedure nobody takes it, and the end of the scope restores the previous
    // pending object.
    PendingWindowScope pending(this);
    // While this is set, Dispatch skips PostNcDestroy, so an override that deletes the object
    // cannot do so while CreateEx is still using it.
    creating_ = true;
    hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                             cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                             cs.lpCreateParams);
    creating_ = false;
  }
  // A handler may have destroyed the window during creation, so a non-null handle alone proves
  // nothing.
  if (!hwnd || !IsWindow(hwnd)) return FALSE;
  // A window of another class never asked the framework's procedure: subclass it now.
  if (!m_hWnd && !SubclassWindow(hwnd)) return FALSE;
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
  // Turns edges into a size: left 10 and right 110 give width 100. The identifier travels in the
  // menu argument, which holds the control identifier for a child window.
  return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

BOOL CWnd::Create(LPCSTR class_name, LPCSTR window_name, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, CCreateContext*) {
  return CreateEx(0, class_name, window_name, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wparam, lparam, &result)) result = DefWindowProc(message, wparam, lparam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (message == WM_COMMAND) {
    // An unhandled command returns FALSE and so goes on to DefWindowProc; a handled one answers 0,
    // whatever its handler returned.
    if (!OnCommand(wparam, lparam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT answer = 0;
    if (!OnNotify(wparam, lparam, &answer)) return FALSE;
    *result = answer;
    return TRUE;
  }
  const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), message, 0, 0);
  if (!entry) return FALSE;
  *result = entry->handler(*this, wparam, lparam);
  return TRUE;
}

// The high word of wparam is the notification code and the low word the identifier: 0x00010064
// means code 1 from control 100.
BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam) {
  const MessageMapEntry* entry =
      FindMessageEntry(GetMessageMap(), WM_COMMAND, HIWORD(wparam), LOWORD(wparam));
  if (!entry) return FALSE;
  entry->handler(*this, wparam, lparam);
  return TRUE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lparam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  if (!header) return FALSE;
  const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), WM_NOTIFY, header->code,
                                                  static_cast<UINT>(header->idFrom));
  if (!entry) return FALSE;
  // The handler gets 0 as wparam, so it must read the sender's identifier from the NMHDR.
  const LRESULT answer = entry->handler(*this, 0, lparam);
  if (result) *result = answer;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wparam, lparam);
  return ::DefWindowProcA(m_hWnd, message, wparam, lparam);
}

// Uses the message Dispatch recorded, not the handler's parameters. Dispatch restores the outer
// record after a nested message, so a handler that sent other messages can still call this for its
// own.
LRESULT CWnd::Default() {
  const auto& current = WindowRouting::Current();
  return DefWindowProc(current.message, current.wparam, current.lparam);
}

// The arguments of these handlers are ignored: passing a changed point or flag to the base has no
// effect on what the default procedure receives.
int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
