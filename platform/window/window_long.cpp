// Window data: GetWindowLongA and SetWindowLongA (pointer-sized on this build) for the
// procedure, styles, identifier, user data, instance, owner and the extra window bytes.
#include <cstring>
#include <mutex>

#include "platform/backend/display_backend.h"
#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_tree.h"

using namespace platform::window;
using platform::Backend;

namespace {

bool ExtraSlot(const Window& w, int index) {
  return index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w.extra.size();
}

}  // namespace

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->ex_style);
    case GWL_ID:
      return w->id;
    case GWL_USERDATA:
      return w->user_data;
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : w->owner);
    default:
      break;
  }
  if (!ExtraSlot(*w, index)) return 0;
  LONG_PTR value;
  std::memcpy(&value, w->extra.data() + index, sizeof(value));
  return value;
}

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
  WindowTree& tree = Tree();
  if (index == GWL_STYLE) {
    // A top-level window's frame follows its style; the backend is asked before locking.
    DWORD ex_style;
    bool top_level;
    {
      std::lock_guard lock(tree.mutex);
      Window* w = tree.Find(hwnd);
      if (!w) return 0;
      ex_style = w->ex_style;
      top_level = w->parent == nullptr;
    }
    const DWORD style = static_cast<DWORD>(value);
    const RECT frame = top_level ? Backend().FrameExtents(hwnd, style, ex_style) : RECT{};
    LONG_PTR old;
    std::shared_ptr<platform::Surface> surface;
    RECT client{};
    {
      std::lock_guard lock(tree.mutex);
      Window* w = tree.Find(hwnd);
      if (!w) return 0;
      old = static_cast<LONG_PTR>(w->style);
      w->style = style;
      if (!w->parent) {
        w->frame = frame;
        client = ClientRect(*w);
        surface = w->surface;
      }
    }
    ResizeSurface(surface, client);
    return old;
  }

  std::lock_guard lock(tree.mutex);
  Window* w = tree.Find(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return value ? old : 0;
    case GWL_EXSTYLE:
      old = static_cast<LONG_PTR>(w->ex_style);
      w->ex_style = static_cast<DWORD>(value);
      return old;
    case GWL_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWL_USERDATA:
      old = w->user_data;
      w->user_data = value;
      return old;
    case GWL_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWL_HWNDPARENT: {
      // Changes the owner of a top-level window.
      if (w->parent) return 0;
      old = reinterpret_cast<LONG_PTR>(w->owner);
      Window* owner = tree.Find(reinterpret_cast<HWND>(value));
      if (owner) owner = TopLevelOf(owner);
      // An owner chain never loops back to the window itself.
      for (Window* o = owner; o; o = tree.Find(o->owner)) {
        if (o == w) return 0;
      }
      w->owner = owner ? owner->handle : nullptr;
      return old;
    }
    default:
      break;
  }
  if (!ExtraSlot(*w, index)) return 0;
  std::memcpy(&old, w->extra.data() + index, sizeof(old));
  std::memcpy(w->extra.data() + index, &value, sizeof(value));
  return old;
}
