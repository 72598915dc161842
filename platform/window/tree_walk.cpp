// Questions about the tree: GetWindow, GetParent, SetParent, GetAncestor, GetDlgItem,
// GetDlgCtrlID, GetClassNameA, IsWindow and friends, and finding the window at a point.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "platform/backend/display_backend.h"
#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_class.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

// Right and bottom edges lie outside: with left 0 and right 10, x = 9 is a hit and x = 10 is not.
// Adjoining windows therefore never both claim a point.
bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The deepest visible, enabled child of `w` under the screen point (or `w` itself).
Window* DescendAt(Window* w, POINT screen) {
  // The front of `children` is the top of the Z order, so the first hit wins and siblings below it
  // are not tried.
  for (Window* child : w->children) {
    // A hidden or disabled child is skipped with its whole subtree, and the point falls through to
    // a lower sibling or to `w`.
    if (!(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
    if (Contains(WindowOnScreen(*child), screen)) return DescendAt(child, screen);
  }
  return w;
}

}  // namespace

// The caller holds the tree mutex. `within` is preferred only if it is a visible top-level window
// under the point; otherwise the top-levels are searched from the top down. A disabled top-level
// is returned itself, without descending, so callers must test WS_DISABLED.
Window* WindowAtLocked(POINT screen, Window* within) {
  if (within && !within->parent && (within->style & WS_VISIBLE) &&
      Contains(WindowOnScreen(*within), screen)) {
    return (within->style & WS_DISABLED) ? within : DescendAt(within, screen);
  }
  for (Window* top : Tree().TopLevels()) {
    if (!(top->style & WS_VISIBLE)) continue;
    if (Contains(WindowOnScreen(*top), screen)) {
      return (top->style & WS_DISABLED) ? top : DescendAt(top, screen);
    }
  }
  return nullptr;
}

}  // namespace platform::window

using namespace platform::window;
using platform::Backend;

BOOL IsWindow(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  return Tree().Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  return w && IsShowing(*w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* p = Tree().Find(parent);
  Window* w = Tree().Find(hwnd);
  return p && w && IsDescendant(p, w) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return 0;
  if (process_id) *process_id = static_cast<DWORD>(getpid());
  return w->thread_id;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowTree& tree = Tree();
  std::lock_guard lock(tree.mutex);
  Window* w = tree.Find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  // A child reports no owner; only a window without a parent can have one.
  if (relation == GW_OWNER) return w->parent ? nullptr : w->owner;
  const auto& siblings = tree.Siblings(w);
  auto it = std::find(siblings.begin(), siblings.end(), w);
  // The cases below rely on `w` being in its own sibling list: the list is then not empty and `it`
  // is valid to step from.
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front()->handle;
    case GW_HWNDLAST:
      return siblings.back()->handle;
    case GW_HWNDNEXT:
      return it + 1 == siblings.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV:
      return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
    default:
      return nullptr;
  }
}

HWND GetParent(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return nullptr;
  if (w->parent) return w->parent->handle;
  // A top-level window without WS_POPUP yields null here even when it has an owner, which GW_OWNER
  // would still report.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetAncestor(HWND hwnd, UINT relation) {
  WindowTree& tree = Tree();
  std::lock_guard lock(tree.mutex);
  Window* w = tree.Find(hwnd);
  if (!w) return nullptr;
  switch (relation) {
    case GA_PARENT:
      // Unlike GetParent, this never answers with an owner.
      return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT:
      return TopLevelOf(w)->handle;
    case GA_ROOTOWNER: {
      // Owners are kept as handles and looked up at each step, so the climb stops at the first
      // window whose owner is not in the tree. A dialog owned by a dialog owned by a main window
      // gives the main window.
      Window* root = TopLevelOf(w);
      while (Window* owner = tree.Find(root->owner)) root = owner;
      return root->handle;
    }
    default:
      return nullptr;
  }
}

// Null is returned on failure and also when the window had no parent before, so the result alone
// does not tell the two apart.
HWND SetParent(HWND hwnd, HWND new_parent) {
  WindowTree& tree = Tree();
  RECT frame{};
  DWORD style, ex_style;
  {
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(hwnd);
    if (!w) return nullptr;
    style = w->style;
    ex_style = w->ex_style;
  }
  // A window that leaves its parent becomes top-level and needs its frame from the backend,
  // which must not be asked with the tree locked.
  if (!new_parent) frame = Backend().FrameExtents(hwnd, style, ex_style);
  HWND old_parent = nullptr;
  bool became_top = false, became_child = false, visible = false;
  std::vector<Exposure> exposed;
  {
    std::lock_guard lock(tree.mutex);
    // Both windows are looked up afresh, since the tree may have changed while it was unlocked for
    // the backend.
    Window* w = tree.Find(hwnd);
    Window* p = tree.Find(new_parent);
    // Making a window its own parent, or the child of its descendant, would put a cycle in the
    // tree and endless recursion in the walks over it.
    if (!w || (new_parent && !p) || p == w || IsDescendant(w, p)) return nullptr;
    old_parent = w->parent ? w->parent->handle : nullptr;
    // The area given up in the old parent must be recorded before Unlink, while the window's
    // screen position still follows from that parent.
    if (w->parent && IsShowing(*w)) {
      exposed.push_back(ExposeScreenLocked(w->parent, WindowOnScreen(*w)));
    }
    // Both flags stay false when a child moves from one parent to another; surface, frame and
    // backend are then left alone.
    became_top = w->parent && !p;
    became_child = !w->parent && p;
    tree.Unlink(w);
    tree.Link(w, p, WindowTree::Place::Top);
    if (became_child) {
      w->surface.reset();
      w->frame = RECT{};
      w->owner = nullptr;
    } else if (became_top) {
      w->frame = frame;
      const RECT client = ClientRect(*w);
      w->surface = std::make_shared<platform::Surface>(client.right, client.bottom);
    }
    visible = (w->style & WS_VISIBLE) != 0;
    // The old pending update is dropped because the entry added next, having no rectangle,
    // invalidates the whole client area.
    ClearUpdateLocked(w);
    exposed.push_back({w->handle, std::nullopt});
  }
  // Must run unlocked: it takes the tree mutex itself and may wait for another thread that needs
  // it too. The old parent is repainted before the moved window.
  RedrawExposed(exposed, Wait::Yes);
  if (became_child) Backend().WindowDestroyed(hwnd);
  if (became_top) {
    Backend().WindowCreated(hwnd);
    if (visible) Backend().WindowShown(hwnd, true);
  }
  return old_parent;
}

HWND GetDlgItem(HWND parent, int id) {
  std::lock_guard lock(Tree().mutex);
  Window* p = Tree().Find(parent);
  if (!p) return nullptr;
  for (Window* child : p->children) {
    // Only direct children are searched, and with duplicate ids the topmost in Z order wins.
    if (static_cast<int>(child->id) == id) return child->handle;
  }
  return nullptr;
}

// 0 can mean an unknown window or a window whose id is 0.
int GetDlgCtrlID(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  return w ? static_cast<int>(w->id) : 0;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string name;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return 0;
    name = w->window_class->name;
  }
  // Truncated to the buffer, always terminated; the result counts the characters copied.
  const int copied = std::min(static_cast<int>(name.size()), size - 1);
  // For the name "Button" and a size of 4, min(6, 3) = 3 characters are copied, giving "But" and
  // the terminator.
  std::memcpy(buffer, name.data(), static_cast<std::size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}

HWND WindowFromPoint(POINT screen) {
  std::lock_guard lock(Tree().mutex);
  Window* w = WindowAtLocked(screen);
  // A disabled top-level window gives null instead of letting the point through to the window
  // behind it.
  return w && !(w->style & WS_DISABLED) ? w->handle : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT client) {
  std::lock_guard lock(Tree().mutex);
  Window* p = Tree().Find(parent);
  if (!p) return nullptr;
  // Children's rectangles are compared in screen coordinates, so the client point is converted
  // first.
  const POINT screen = ClientToScreenPoint(*p, client);
  const RECT area = ClientOnScreen(*p);
  if (screen.x < area.left || screen.x >= area.right || screen.y < area.top ||
      screen.y >= area.bottom) {
    return nullptr;
  }
  // Unlike WindowFromPoint, this looks at direct children only and counts hidden and disabled
  // ones. A point in the client area that hits no child gives the parent itself.
  for (Window* child : p->children) {
    const RECT r = WindowOnScreen(*child);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
      return child->handle;
    }
  }
  return parent;
}
