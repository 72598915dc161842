// Which window takes files dragged in from another program, and the messages that tell it
// about the drag and the drop.
#include <mutex>
#include <utility>

#include "platform/window/file_drop.h"
#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

struct ClientPoint {
  POINT point{};
  bool inside = false;
};

// `screen` in `hwnd`'s client coordinates; nothing when the window is gone.
bool ToClient(HWND hwnd, POINT screen, ClientPoint* out) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return false;
  out->point = ScreenToClientPoint(*w, screen);
  const RECT area = ClientOnScreen(*w);
  out->inside = screen.x >= area.left && screen.x < area.right && screen.y >= area.top &&
                screen.y < area.bottom;
  return true;
}

}  // namespace

HWND FileDropTargetAt(POINT screen, HWND top) {
  WindowTree& tree = Tree();
  std::lock_guard lock(tree.mutex);
  Window* w = WindowAtLocked(screen, tree.Find(top));
  // A drop is input like a click: a window that takes no clicks takes no files either.
  if (!w || !IsEnabledChain(*w)) return nullptr;
  for (; w; w = w->parent) {
    if (w->ex_style & WS_EX_ACCEPTFILES) return w->handle;
  }
  return nullptr;
}

void NoteFileDragOver(HWND target, POINT screen) {
  ClientPoint at;
  if (ToClient(target, screen, &at)) PostMessageA(target, WM_FILEDRAGOVER, 0, PackPoint(at.point));
}

void NoteFileDragLeave(HWND target) { PostMessageA(target, WM_FILEDRAGLEAVE, 0, 0); }

bool DeliverDroppedFiles(HWND target, POINT screen, std::vector<std::string> paths) {
  ClientPoint at;
  if (!ToClient(target, screen, &at)) return false;
  HDROP drop = NewDropHandle(std::move(paths), at.point, at.inside);
  if (PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) return true;
  DragFinish(drop);
  return false;
}

}  // namespace platform::window
