// TrackPopupMenu: shows a menu in a window of its own and runs a modal loop until the menu has
// an outcome. The loop reads the keys itself, before they reach the focus window (which stays
// where it was, so that the control that opened the menu still shows its selection), and hands
// everything else on as usual, so the thread's windows keep painting and its timers run.
#include <algorithm>

#include "platform/controls/popup_menu.h"
#include "platform/controls/popup_menu_window.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// The menu's top-left corner: at the point when the menu fits, else flipped to the other side
// of the point, and never off the screen.
POINT PlaceOnScreen(int x, int y, SIZE size) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (x + size.cx > width) x = x - size.cx >= 0 ? x - size.cx : width - size.cx;
  if (y + size.cy > height) y = y - size.cy >= 0 ? y - size.cy : height - size.cy;
  return {std::max(0, x), std::max(0, y)};
}

void OnKeyDown(HWND window, PopupMenuState* s, WPARAM key) {
  switch (key) {
    case VK_DOWN:
      HighlightPopupMenuItem(window, s, NextChoosable(s->items, s->hot, Direction::Forward));
      return;
    case VK_UP:
      HighlightPopupMenuItem(window, s, NextChoosable(s->items, s->hot, Direction::Backward));
      return;
    case VK_HOME:
      HighlightPopupMenuItem(window, s, NextChoosable(s->items, -1, Direction::Forward));
      return;
    case VK_END:
      HighlightPopupMenuItem(window, s, NextChoosable(s->items, -1, Direction::Backward));
      return;
    case VK_RETURN:
      // With nothing highlighted Enter closes the menu, as it does on any desktop.
      if (s->hot >= 0) {
        ChoosePopupMenuItem(window, s, s->hot);
      } else {
        DismissPopupMenu(s);
      }
      return;
    case VK_ESCAPE:
    case VK_MENU:
      DismissPopupMenu(s);
      return;
    default:
      return;
  }
}

// A typed letter: the item that underlines it is chosen, or only highlighted when several
// share the letter, so that typing it again walks to the next.
void OnCharacter(HWND window, PopupMenuState* s, WPARAM code) {
  const auto typed = static_cast<char32_t>(code);
  const int item = ItemWithMnemonic(s->items, typed, s->hot);
  if (item < 0) return;
  if (MnemonicIsShared(s->items, typed)) {
    HighlightPopupMenuItem(window, s, item);
  } else {
    ChoosePopupMenuItem(window, s, item);
  }
}

void OnKey(HWND window, PopupMenuState* s, const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKeyDown(window, s, msg.wParam);
      return;
    case WM_CHAR:
    case WM_SYSCHAR:
      OnCharacter(window, s, msg.wParam);
      return;
    default:
      return;  // key releases of keys pressed before the menu opened, or inside it
  }
}

void RunMenuLoop(HWND window, PopupMenuState* s, HWND owner) {
  // Switching to another window (Alt+Tab, the window manager) closes the menu, as on any
  // desktop; the menu itself never becomes the foreground window.
  const HWND foreground = GetForegroundWindow();
  MSG msg;
  while (!s->done) {
    if (!IsWindow(owner) || !IsWindow(window) || GetForegroundWindow() != foreground) {
      DismissPopupMenu(s);
      return;
    }
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
      // WM_QUIT belongs to the thread's own loop: it is put back for it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      DismissPopupMenu(s);
      return;
    }
    if (IsKeyMessage(msg.message)) {
      OnKey(window, s, msg);
      continue;
    }
    DispatchMessageA(&msg);
  }
}

}  // namespace
}  // namespace platform::controls

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  using namespace platform::controls;
  std::optional<std::vector<MenuItem>> items = MenuItemsOf(menu);
  if (!items || items->empty() || !IsWindow(owner)) return FALSE;
  PopupMenuState state;
  state.menu = menu;
  state.items = std::move(*items);
  LayOutPopupMenu(&state);
  const POINT at = PlaceOnScreen(x, y, state.size);
  HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_POPUPMENUA, "",
                                WS_POPUP, at.x, at.y, state.size.cx, state.size.cy, owner, nullptr,
                                nullptr, &state);
  if (!window) return FALSE;
  SetMenuWindow(menu, window);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetCapture(window);
  RunMenuLoop(window, &state, owner);
  SetMenuWindow(menu, nullptr);
  if (GetCapture() == window) ReleaseCapture();
  DestroyWindow(window);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(state.chosen);
  if (state.chosen != 0 && !(flags & TPM_NONOTIFY) && IsWindow(owner)) {
    PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(state.chosen), 0), 0);
  }
  return TRUE;
}
