// The process-wide window tree: every window's record, the handle table and the list of
// top-level windows, behind one mutex. Start here to read the window layer.
//
// Rules that keep the layer free of deadlocks:
// - Tree().mutex guards every Window record. Window procedures, the display backend and the
//   drawing layer are never called while it is held: a function collects what it needs under
//   the lock, lets go, then calls out.
// - A message queue's mutex may be taken while the tree mutex is held, never the other way
//   round.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform::window {

class MessageQueue;
struct WindowClass;

// One window's state. Only touched with Tree().mutex held.
struct Window {
  HWND handle = nullptr;
  std::shared_ptr<const WindowClass> window_class;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  Window* parent = nullptr;  // nullptr for a top-level window
  HWND owner = nullptr;      // top-level windows only
  std::vector<Window*> children;  // top of the Z order first
  // The window rectangle in the parent's client coordinates (screen coordinates for a
  // top-level window). Under a WS_EX_LAYOUTRTL parent, x runs from the parent's right edge.
  RECT rect{};
  RECT frame{};          // frame extents (left, top, right, bottom); zero for children
  RECT restore_rect{};   // the rectangle before SW_MAXIMIZE
  LONG_PTR id = 0;
  LONG_PTR user_data = 0;
  HINSTANCE instance = nullptr;
  std::vector<std::byte> extra;  // the class's extra window bytes
  std::string text;
  HFONT font = nullptr;
  DWORD thread_id = 0;
  std::shared_ptr<MessageQueue> queue;
  std::shared_ptr<Surface> surface;  // top-level windows only
  RECT update{};  // client coordinates; empty when nothing needs painting
  bool erase = false;  // the update region's background still needs erasing
  // WM_ERASEBKGND was sent when the window system exposed the region, and the procedure did
  // not erase: BeginPaint reports fErase.
  bool erase_declined = false;
  bool destroying = false;  // WM_DESTROY has been sent
  // Top-level windows: the backend was told that the window's thread is painting it, so
  // everything its creation posted has run (platform::DisplayBackend::WindowPainting).
  bool painting_told = false;
};

// Holder of all windows; see the file comment for the locking rules.
class WindowTree {
 public:
  std::mutex mutex;

  Window* Find(HWND hwnd);
  // Takes ownership of `window` and enters it into the handle table (not into the tree).
  Window* Add(std::unique_ptr<Window> window);
  // Unlinks the window from its parent or the top-level list and drops its record.
  void Remove(Window* window);
  HWND NewHandle();

  // Tree links. Insert puts a window at the top of the Z order (front) or the bottom.
  enum class Place { Top, Bottom };
  void Link(Window* window, Window* parent, Place place);
  void Unlink(Window* window);
  std::vector<Window*>& Siblings(Window* window);
  std::vector<Window*>& TopLevels() { return top_levels_; }
  std::vector<Window*> WindowsOfThread(DWORD thread_id);
  std::vector<Window*> AllWindows();

  // Update-region bookkeeping: the number of windows of a thread that need painting, so that
  // a queue knows cheaply whether to look for one.
  void SetUpdate(Window* window, RECT update, bool erase);
  int PaintPending(DWORD thread_id);

  // Focus, activation and capture, process-wide.
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  HWND capture = nullptr;

 private:
  std::unordered_map<HWND, std::unique_ptr<Window>> windows_;
  std::vector<Window*> top_levels_;
  std::unordered_map<DWORD, int> paint_pending_;
  std::uintptr_t next_handle_ = 0x10000;
};

WindowTree& Tree();

// Geometry of a window under the tree lock.
bool IsEmpty(const RECT& r);
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
RECT Offset(const RECT& r, int dx, int dy);
int Width(const RECT& r);
int Height(const RECT& r);
RECT WindowOnScreen(const Window& w);
RECT ClientOnScreen(const Window& w);
RECT ClientRect(const Window& w);  // (0, 0, width, height)
bool IsMirrored(const Window& w);
POINT ScreenToClientPoint(const Window& w, POINT screen);
POINT ClientToScreenPoint(const Window& w, POINT client);
// Visible itself and every ancestor.
bool IsShowing(const Window& w);
bool IsEnabledChain(const Window& w);
Window* TopLevelOf(Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);

}  // namespace platform::window
