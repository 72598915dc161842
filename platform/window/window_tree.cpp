#include "platform/window/window_tree.h"

#include <algorithm>

#include "platform/window/messages.h"

namespace platform::window {

WindowTree& Tree() {
  // Never destroyed: threads that end after main() still take their windows down through it.
  static WindowTree* tree = new WindowTree;
  return *tree;
}

Window* WindowTree::Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

HWND WindowTree::NewHandle() {
  // Handles are never reused, so a stale handle can never name a newer window.
  next_handle_ += 4;
  return reinterpret_cast<HWND>(next_handle_);
}

Window* WindowTree::Add(std::unique_ptr<Window> window) {
  Window* raw = window.get();
  windows_.emplace(raw->handle, std::move(window));
  return raw;
}

void WindowTree::Remove(Window* window) {
  Unlink(window);
  SetUpdate(window, RECT{}, false);
  for (Window* child : window->children) child->parent = nullptr;
  if (focus == window->handle) focus = nullptr;
  if (active == window->handle) active = nullptr;
  if (foreground == window->handle) foreground = nullptr;
  if (capture == window->handle) capture = nullptr;
  windows_.erase(window->handle);
}

std::vector<Window*>& WindowTree::Siblings(Window* window) {
  return window->parent ? window->parent->children : top_levels_;
}

void WindowTree::Link(Window* window, Window* parent, Place place) {
  window->parent = parent;
  auto& list = Siblings(window);
  if (place == Place::Top) {
    list.insert(list.begin(), window);
  } else {
    list.push_back(window);
  }
}

void WindowTree::Unlink(Window* window) {
  auto& list = Siblings(window);
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

std::vector<Window*> WindowTree::WindowsOfThread(DWORD thread_id) {
  std::vector<Window*> result;
  for (auto& [handle, window] : windows_) {
    if (window->thread_id == thread_id) result.push_back(window.get());
  }
  return result;
}

std::vector<Window*> WindowTree::AllWindows() {
  std::vector<Window*> result;
  result.reserve(windows_.size());
  for (auto& [handle, window] : windows_) result.push_back(window.get());
  return result;
}

void WindowTree::SetUpdate(Window* window, RECT update, bool erase) {
  const bool was = !IsEmpty(window->update);
  const bool now = !IsEmpty(update);
  window->update = now ? update : RECT{};
  window->erase = now && erase;
  if (!now) window->erase_declined = false;
  if (was != now) paint_pending_[window->thread_id] += now ? 1 : -1;
}

int WindowTree::PaintPending(DWORD thread_id) {
  auto it = paint_pending_.find(thread_id);
  return it == paint_pending_.end() ? 0 : it->second;
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? RECT{} : r;
}

RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

bool IsMirrored(const Window& w) { return (w.ex_style & WS_EX_LAYOUTRTL) != 0; }

RECT WindowOnScreen(const Window& w) {
  if (!w.parent) return w.rect;
  const RECT p = ClientOnScreen(*w.parent);
  if (IsMirrored(*w.parent)) {
    return {p.right - w.rect.right, p.top + w.rect.top, p.right - w.rect.left,
            p.top + w.rect.bottom};
  }
  return Offset(w.rect, p.left, p.top);
}

RECT ClientOnScreen(const Window& w) {
  RECT r = WindowOnScreen(w);
  r = {r.left + w.frame.left, r.top + w.frame.top, r.right - w.frame.right,
       r.bottom - w.frame.bottom};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

RECT ClientRect(const Window& w) {
  const RECT c = ClientOnScreen(w);
  return {0, 0, Width(c), Height(c)};
}

POINT ScreenToClientPoint(const Window& w, POINT screen) {
  const RECT c = ClientOnScreen(w);
  // A mirrored window's client x runs from its right edge towards the left.
  if (IsMirrored(w)) return {c.right - screen.x, screen.y - c.top};
  return {screen.x - c.left, screen.y - c.top};
}

POINT ClientToScreenPoint(const Window& w, POINT client) {
  const RECT c = ClientOnScreen(w);
  if (IsMirrored(w)) return {c.right - client.x, client.y + c.top};
  return {client.x + c.left, client.y + c.top};
}

bool IsShowing(const Window& w) {
  for (const Window* p = &w; p; p = p->parent) {
    if (!(p->style & WS_VISIBLE)) return false;
  }
  return true;
}

bool IsEnabledChain(const Window& w) {
  for (const Window* p = &w; p; p = p->parent) {
    if (p->style & WS_DISABLED) return false;
  }
  return true;
}

Window* TopLevelOf(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

bool IsDescendant(const Window* ancestor, const Window* w) {
  for (const Window* p = w ? w->parent : nullptr; p; p = p->parent) {
    if (p == ancestor) return true;
  }
  return false;
}

}  // namespace platform::window
