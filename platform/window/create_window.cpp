// CreateWindowExA: the window's record, its place in the tree, its surface (top-level windows),
// then the creation messages WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, and showing.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/backend/display_backend.h"
#include "platform/window/internal.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_class.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

// Top-level windows without a position are cascaded from the screen's top-left corner.
POINT DefaultPosition() {
  static std::atomic<int> next{0};
  const int step = next.fetch_add(1) % 10;
  return {32 + step * 26, 32 + step * 26};
}

SIZE DefaultSize() {
  const SIZE screen = Backend().ScreenSize();
  return {screen.cx * 3 / 4, screen.cy * 3 / 4};
}

}  // namespace
}  // namespace platform::window

using namespace platform::window;
using platform::Backend;

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu_or_id,
                     HINSTANCE instance, LPVOID param) {
  // The display comes first: installing it starts the layer, whose parts register the classes
  // that the lookup may be after.
  Backend();
  std::shared_ptr<const WindowClass> cls = FindClass(class_name);
  if (!cls) return nullptr;
  std::shared_ptr<MessageQueue> queue = CurrentQueue();
  const bool is_child = (style & WS_CHILD) != 0;
  const bool visible = (style & WS_VISIBLE) != 0;
  // Overlapped top-level windows always get a caption, as on the platform.
  if (!is_child && !(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  WindowTree& tree = Tree();
  HWND handle;
  HWND owner = nullptr;
  {
    std::lock_guard lock(tree.mutex);
    Window* p = tree.Find(parent);
    if (is_child && !p) return nullptr;
    if (!is_child && parent && !p) return nullptr;
    if (!is_child && p) owner = TopLevelOf(p)->handle;
    // Children take a mirrored layout from their parent unless it asks them not to.
    if (is_child && (p->ex_style & WS_EX_LAYOUTRTL) && !(p->ex_style & WS_EX_NOINHERITLAYOUT)) {
      ex_style |= WS_EX_LAYOUTRTL;
    }
    handle = tree.NewHandle();
  }

  RECT frame{};
  if (!is_child) {
    frame = Backend().FrameExtents(handle, style & ~WS_VISIBLE, ex_style);
    if (x == CW_USEDEFAULT) {
      const POINT at = DefaultPosition();
      x = at.x;
      y = at.y;
    }
    if (width == CW_USEDEFAULT) {
      // Only overlapped windows get a default size; pop-ups get none, as documented.
      const SIZE size = (style & WS_POPUP) ? SIZE{0, 0} : DefaultSize();
      width = size.cx;
      height = size.cy;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);

  auto record = std::make_unique<Window>();
  record->handle = handle;
  record->window_class = cls;
  record->proc = cls->proc;
  record->style = style & ~WS_VISIBLE;
  record->ex_style = ex_style;
  record->owner = owner;
  record->rect = {x, y, x + width, y + height};
  record->frame = frame;
  record->id = is_child ? reinterpret_cast<LONG_PTR>(menu_or_id) : 0;
  record->instance = instance;
  record->extra.resize(static_cast<std::size_t>(cls->window_extra));
  record->thread_id = queue->thread_id;
  record->queue = queue;
  {
    std::lock_guard lock(tree.mutex);
    Window* p = is_child ? tree.Find(parent) : nullptr;
    if (is_child && !p) return nullptr;  // the parent went away meanwhile
    Window* w = tree.Add(std::move(record));
    if (!is_child) {
      const RECT client = ClientOnScreen(*w);
      w->surface = std::make_shared<platform::Surface>(Width(client), Height(client));
    }
    // New children go to the bottom of the Z order, so creation order is walk order; a new
    // top-level window goes on top.
    tree.Link(w, p, is_child ? WindowTree::Place::Bottom : WindowTree::Place::Top);
  }
  if (!is_child) Backend().WindowCreated(handle);

  CREATESTRUCTA cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu_or_id;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = window_name;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  const LPARAM cs_param = reinterpret_cast<LPARAM>(&cs);
  if (!SendMessageA(handle, WM_NCCREATE, 0, cs_param) ||
      SendMessageA(handle, WM_CREATE, 0, cs_param) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  RECT client;
  POINT origin{0, 0};
  {
    std::lock_guard lock(tree.mutex);
    Window* w = tree.Find(handle);
    if (!w) return nullptr;  // destroyed by its own creation handlers
    client = ClientRect(*w);
    const RECT on_screen = ClientOnScreen(*w);
    origin = {on_screen.left, on_screen.top};
    if (w->parent) {
      origin = {w->rect.left + w->frame.left, w->rect.top + w->frame.top};
    }
  }
  SendMessageA(handle, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  SendMessageA(handle, WM_MOVE, 0,
               MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  if (visible && IsWindow(handle)) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}
