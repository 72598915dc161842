// The handle-to-object map: bound windows process-wide, temporary wrappers per thread; binding,
// subclassing and unbinding.
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/framework/dc.h"
#include "platform/framework/window_routing.h"

namespace platform::framework {
namespace {

struct HandleMap {
  std::mutex mutex;
  std::unordered_map<HWND, CWnd*> bound;
};

// The map is never freed, so CWnd objects destroyed during static destruction can still look
// themselves up.
HandleMap& Bound() {
  static HandleMap* map = new HandleMap;
  return *map;
}

// A wrapper for a window no object owns; it never destroys or subclasses the window.
class TemporaryWnd : public CWnd {
 public:
  explicit TemporaryWnd(HWND hwnd) { m_hWnd = hwnd; }
  // Clearing the handle first makes ~CWnd return early, so freeing a wrapper leaves the window
  // alone.
  ~TemporaryWnd() override { m_hWnd = nullptr; }
};

thread_local std::unordered_map<HWND, std::unique_ptr<TemporaryWnd>> t_temporary;

}  // namespace

bool WindowRouting::Bind(CWnd& wnd, HWND hwnd) {
  if (wnd.m_hWnd || !hwnd) return false;
  {
    HandleMap& map = Bound();
    std::lock_guard lock(map.mutex);
    // emplace keeps an existing entry, so the first owner stays bound and wnd remains unchanged on
    // failure.
    if (!map.bound.emplace(hwnd, &wnd).second) return false;
  }
  wnd.m_hWnd = hwnd;
  return true;
}

void WindowRouting::Unbind(CWnd& wnd) {
  if (!wnd.m_hWnd) return;
  HandleMap& map = Bound();
  std::lock_guard lock(map.mutex);
  auto it = map.bound.find(wnd.m_hWnd);
  if (it != map.bound.end() && it->second == &wnd) map.bound.erase(it);
  wnd.m_hWnd = nullptr;
}

}  // namespace platform::framework

using platform::framework::WindowRouting;

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& map = platform::framework::Bound();
  std::lock_guard lock(map.mutex);
  auto it = map.bound.find(hwnd);
  return it == map.bound.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  // The bound object comes first, so once a window is bound, an older temporary wrapper is no
  // longer handed out.
  if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
  auto& temporary = platform::framework::t_temporary;
  // Indexing adds an empty slot on first use; later calls on this thread return the same wrapper
  // until DeleteTempMap.
  auto& slot = temporary[hwnd];
  if (!slot) slot = std::make_unique<platform::framework::TemporaryWnd>(hwnd);
  return slot.get();
}

void CWnd::DeleteTempMap() {
  platform::framework::t_temporary.clear();
  CDC::DeleteTempMap();
}

BOOL CWnd::Attach(HWND hwnd) {
  return IsWindow(hwnd) && WindowRouting::Bind(*this, hwnd) ? TRUE : FALSE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // Binding comes before the procedure is swapped, so WindowProc finds the object in the map from
  // the first message routed to it.
  if (!Attach(hwnd)) return FALSE;
  const auto framework_proc = &WindowRouting::WindowProc;
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(framework_proc)));
  // Storing the framework's own procedure here would make DefWindowProc call WindowProc again
  // without end; nullptr selects DefWindowProcA instead.
  m_pfnSuper = previous == framework_proc ? nullptr : previous;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return nullptr;
  // Give the window its own procedure back, unless someone replaced ours meanwhile.
  if (m_pfnSuper && reinterpret_cast<WNDPROC>(GetWindowLongA(hwnd, GWL_WNDPROC)) ==
                        &WindowRouting::WindowProc) {
    SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_pfnSuper = nullptr;
  // Unbinding comes last because it clears m_hWnd; the window itself lives on, and its handle goes
  // to the caller.
  WindowRouting::Unbind(*this);
  return hwnd;
}
