// Moving, sizing, Z order and showing: SetWindowPos, MoveWindow, ShowWindow, BringWindowToTop.
// The change is made on the calling thread; WM_WINDOWPOSCHANGING/CHANGED and WM_SHOWWINDOW are
// sent to the window, so a caller on another thread waits until the window's thread has
// handled them.
#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/backend/display_backend.h"
#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

void Restack(WindowTree& tree, Window* w, HWND insert_after) {
  auto& siblings = tree.Siblings(w);
  if (insert_after == HWND_BOTTOM) {
    tree.Unlink(w);
    siblings.push_back(w);
    return;
  }
  Window* after = insert_after == HWND_TOP || insert_after == HWND_TOPMOST ||
                          insert_after == HWND_NOTOPMOST
                      ? nullptr
                      : tree.Find(insert_after);
  if (after == w) return;
  tree.Unlink(w);
  auto it = after ? std::find(siblings.begin(), siblings.end(), after) : siblings.end();
  siblings.insert(it == siblings.end() ? siblings.begin() : it + 1, w);
}

// Shows or hides under the tree lock: the style bit and the update regions; what must be
// repainted (the window shown, or the parent's area it uncovered) goes to `exposed`.
void SetShownLocked(Window* w, bool show, std::vector<Exposure>& exposed) {
  if (show == ((w->style & WS_VISIBLE) != 0)) return;
  if (show) {
    w->style |= WS_VISIBLE;
    exposed.push_back({w->handle, std::nullopt});
  } else {
    if (w->parent && IsShowing(*w)) {
      exposed.push_back(ExposeScreenLocked(w->parent, WindowOnScreen(*w)));
    }
    w->style &= ~WS_VISIBLE;
    ClearUpdateLocked(w);
  }
}

}  // namespace

BOOL SetWindowPosImpl(HWND hwnd, HWND insert_after, int x, int y, int width, int height,
                      UINT flags, bool notify_backend) {
  WindowTree& tree = Tree();
  WINDOWPOS pos{hwnd, insert_after, x, y, width, height, flags};
  {
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return FALSE;
    if (flags & SWP_NOMOVE) {
      pos.x = w->rect.left;
      pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      pos.cx = Width(w->rect);
      pos.cy = Height(w->rect);
    }
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  }

  bool top_level = false, moved = false, sized = false, shown = false, hidden = false;
  RECT client_on_screen{};
  std::shared_ptr<platform::Surface> surface;
  RECT new_client{};
  std::vector<Exposure> exposed;
  {
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return FALSE;
    top_level = w->parent == nullptr;
    const RECT old_rect = w->rect;
    const RECT old_screen = WindowOnScreen(*w);
    const bool was_showing = IsShowing(*w);
    RECT next = old_rect;
    if (!(pos.flags & SWP_NOMOVE)) next = Offset(next, pos.x - next.left, pos.y - next.top);
    if (!(pos.flags & SWP_NOSIZE)) {
      next.right = next.left + std::max(pos.cx, 0);
      next.bottom = next.top + std::max(pos.cy, 0);
    }
    moved = next.left != old_rect.left || next.top != old_rect.top;
    sized = Width(next) != Width(old_rect) || Height(next) != Height(old_rect);
    const bool redraw = !(pos.flags & SWP_NOREDRAW);
    if ((moved || sized) && redraw && !top_level && was_showing) {
      exposed.push_back(ExposeScreenLocked(w->parent, old_screen));
    }
    w->rect = next;
    if (!(pos.flags & SWP_NOZORDER)) Restack(tree, w, pos.hwndInsertAfter);
    if (pos.flags & SWP_SHOWWINDOW) {
      shown = !(w->style & WS_VISIBLE);
      SetShownLocked(w, true, exposed);
    } else if (pos.flags & SWP_HIDEWINDOW) {
      hidden = (w->style & WS_VISIBLE) != 0;
      SetShownLocked(w, false, exposed);
    }
    if (top_level && sized) {
      surface = w->surface;
      new_client = ClientRect(*w);
    }
    // The update region never reaches outside the client area, as on the platform: a window
    // made smaller keeps only the part of its pending update that still lies inside.
    if (sized) tree.SetUpdate(w, Intersect(w->update, ClientRect(*w)), w->erase);
    if ((sized || (moved && !top_level)) && redraw) exposed.push_back({w->handle, std::nullopt});
    client_on_screen = ClientOnScreen(*w);
    // The changed message tells what really changed.
    if (!moved) pos.flags |= SWP_NOMOVE;
    if (!sized) pos.flags |= SWP_NOSIZE;
    pos.x = next.left;
    pos.y = next.top;
    pos.cx = Width(next);
    pos.cy = Height(next);
  }
  ResizeSurface(surface, new_client);
  RedrawExposed(exposed, Wait::Yes);
  if (top_level) {
    if (notify_backend && (moved || sized)) Backend().WindowMoved(hwnd, client_on_screen);
    if (shown || hidden) Backend().WindowShown(hwnd, shown);
    if (sized || shown) SurfaceChanged(hwnd);
  }
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (top_level && !(flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd)) Activate(hwnd, WA_ACTIVE);
  return TRUE;
}

void ApplyNativeGeometry(HWND top, RECT client_on_screen) {
  PostTask(top, [top, client_on_screen] {
    RECT frame;
    {
      std::lock_guard lock(Tree().mutex);
      Window* w = Tree().Find(top);
      if (!w || w->parent) return;
      frame = w->frame;
    }
    SetWindowPosImpl(top, nullptr, client_on_screen.left - frame.left,
                     client_on_screen.top - frame.top,
                     Width(client_on_screen) + frame.left + frame.right,
                     Height(client_on_screen) + frame.top + frame.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE, false);
  });
}

}  // namespace platform::window

using namespace platform::window;
using platform::Backend;

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags) {
  return SetWindowPosImpl(hwnd, insert_after, x, y, width, height, flags, true);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int command) {
  WindowTree& tree = Tree();
  const bool show = command != SW_HIDE;
  bool was_visible, top_level;
  HWND owner = nullptr;
  RECT restore{};
  bool maximize = false, unmaximize = false;
  bool was_active = false;
  std::vector<Exposure> exposed;
  {
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return FALSE;
    was_visible = (w->style & WS_VISIBLE) != 0;
    top_level = w->parent == nullptr;
    owner = w->owner;
    was_active = tree.active == hwnd;
    if (top_level && command == SW_SHOWMAXIMIZED && !(w->style & WS_MAXIMIZE)) {
      maximize = true;
      w->restore_rect = w->rect;
      w->style |= WS_MAXIMIZE;
    } else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && (w->style & WS_MAXIMIZE)) {
      unmaximize = true;
      restore = w->restore_rect;
      w->style &= ~WS_MAXIMIZE;
    }
  }
  if (show != was_visible) SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  {
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return was_visible ? TRUE : FALSE;
    SetShownLocked(w, show, exposed);
  }
  RedrawExposed(exposed, Wait::Yes);
  if (top_level && show != was_visible) {
    Backend().WindowShown(hwnd, show);
    if (show) SurfaceChanged(hwnd);
  }
  if (maximize) {
    const SIZE screen = Backend().ScreenSize();
    SetWindowPos(hwnd, nullptr, 0, 0, screen.cx, screen.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (unmaximize) {
    SetWindowPos(hwnd, nullptr, restore.left, restore.top, Width(restore), Height(restore),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                         command != SW_SHOWMINNOACTIVE && command != SW_SHOWMINIMIZED &&
                         command != SW_MINIMIZE;
  if (top_level && show && activates) {
    DWORD ex_style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    if (!(ex_style & WS_EX_NOACTIVATE)) Activate(hwnd, WA_ACTIVE);
  } else if (top_level && !show && was_active) {
    Activate(owner && IsWindow(owner) ? owner : nullptr, WA_ACTIVE);
  }
  return was_visible ? TRUE : FALSE;
}
