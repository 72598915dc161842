// DefWindowProcA: the default handling a window gets for whatever its procedure passes on.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_class.h"
#include "platform/window/window_tree.h"

using namespace platform::window;

namespace {

LRESULT OnEraseBackground(HWND hwnd, HDC dc) {
  HBRUSH brush = nullptr;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return 0;
    brush = w->window_class->background;
  }
  if (!brush) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  // FillRect takes real brushes and system colour values (COLOR_x + 1) alike.
  FillRect(dc, &client, brush);
  return 1;
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT paint;
  BeginPaint(hwnd, &paint);
  EndPaint(hwnd, &paint);
  return 0;
}

LRESULT OnGetText(HWND hwnd, WPARAM size, LPSTR buffer) {
  if (!buffer || size == 0) return 0;
  const std::string text = StoredWindowText(hwnd);
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return static_cast<LRESULT>(copied);
}

LRESULT OnSetFont(HWND hwnd, HFONT font, bool redraw) {
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return 0;
    w->font = font;
  }
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetFont(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  return w ? reinterpret_cast<LRESULT>(w->font) : 0;
}

// After a move or resize the window hears WM_SIZE and WM_MOVE, as the platform's default
// handling of WM_WINDOWPOSCHANGED sends them.
LRESULT OnWindowPosChanged(HWND hwnd, const WINDOWPOS* pos) {
  RECT client;
  POINT origin;
  WPARAM kind = SIZE_RESTORED;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return 0;
    client = ClientRect(*w);
    const RECT on_screen = ClientOnScreen(*w);
    origin = w->parent ? POINT{w->rect.left, w->rect.top} : POINT{on_screen.left, on_screen.top};
    if (w->style & WS_MAXIMIZE) kind = SIZE_MAXIMIZED;
  }
  if (!(pos->flags & SWP_NOSIZE)) {
    SendMessageA(hwnd, WM_SIZE, kind,
                 MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  if (!(pos->flags & SWP_NOMOVE)) {
    SendMessageA(hwnd, WM_MOVE, 0,
                 MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  }
  return 0;
}

LRESULT OnControlColor(UINT message, HDC dc) {
  const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// Alt+F4 asks the top-level window to close, as its system menu's Close does; a window without
// a system menu has no Close to choose.
LRESULT OnSystemKey(HWND hwnd, WPARAM vk, LPARAM flags) {
  const bool alt = (flags >> 29) & 1;
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (vk == VK_F4 && alt && top && (GetWindowLongA(top, GWL_STYLE) & WS_SYSMENU)) {
    PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

// A context menu is asked for with the right button's release (at the pointer, in screen
// coordinates), Shift+F10 or the Menu key (both coordinates -1, meaning "where the focus is").
// A child that does not answer WM_CONTEXTMENU passes it to its parent.
LRESULT RequestContextMenu(HWND hwnd, LPARAM client_point) {
  POINT at{GET_X_LPARAM(client_point), GET_Y_LPARAM(client_point)};
  ClientToScreen(hwnd, &at);
  return SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                      MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

LRESULT RequestContextMenuByKey(HWND hwnd) {
  return SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
}

LRESULT PassContextMenuUp(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
  return parent ? SendMessageA(parent, WM_CONTEXTMENU, wparam, lparam) : 0;
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        StoreWindowText(hwnd, cs->lpszName);
      }
      return TRUE;
    }
    case WM_SETTEXT:
      StoreWindowText(hwnd, reinterpret_cast<LPCSTR>(lparam));
      return TRUE;
    case WM_GETTEXT:
      return OnGetText(hwnd, wparam, reinterpret_cast<LPSTR>(lparam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(StoredWindowText(hwnd).size());
    case WM_SETFONT:
      return OnSetFont(hwnd, reinterpret_cast<HFONT>(wparam), LOWORD(lparam) != 0);
    case WM_GETFONT:
      return OnGetFont(hwnd);
    case WM_PAINT:
      return OnPaint(hwnd);
    case WM_ERASEBKGND:
      return OnEraseBackground(hwnd, reinterpret_cast<HDC>(wparam));
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED:
      return OnWindowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lparam));
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0) SetFocus(hwnd);
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel goes up the parent chain until someone handles it.
      HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
      return parent ? SendMessageA(parent, message, wparam, lparam) : 0;
    }
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == VK_F10 && GetKeyState(VK_SHIFT) < 0) return RequestContextMenuByKey(hwnd);
      return OnSystemKey(hwnd, wparam, lparam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return wparam == VK_APPS ? RequestContextMenuByKey(hwnd) : 0;
    case WM_RBUTTONUP:
      return RequestContextMenu(hwnd, lparam);
    case WM_CONTEXTMENU:
      return PassContextMenuUp(hwnd, wparam, lparam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return OnControlColor(message, reinterpret_cast<HDC>(wparam));
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_NCACTIVATE:
      return TRUE;
    default:
      return 0;
  }
}
