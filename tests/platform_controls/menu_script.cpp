#include "menu_script.h"

#include <cstring>
#include <deque>

#include "platform/testing/testing.h"

namespace controls_test {
namespace {

constexpr int kGraceTicks = 200;

// The script in progress; menus are tracked on the test's thread only, one at a time.
struct Script {
  HWND reference = nullptr;  // any top-level window of the test, to walk the top-level list from
  std::deque<MenuStep> steps;
  int idle_ticks = 0;
};
Script& Current() {
  static Script script;
  return script;
}

HWND ShownMenuWindow(HWND reference) {
  HWND top = GetAncestor(reference, GA_ROOT);
  for (HWND w = GetWindow(top, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char name[16] = {};
    GetClassNameA(w, name, sizeof name);
    if (std::strcmp(name, WC_POPUPMENUA) == 0 && IsWindowVisible(w)) return w;
  }
  return nullptr;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  Script& s = Current();
  HWND menu = ShownMenuWindow(s.reference);
  if (menu && !s.steps.empty()) {
    MenuStep step = std::move(s.steps.front());
    s.steps.pop_front();
    step(menu);
    return;
  }
  if (menu && ++s.idle_ticks == kGraceTicks) platform::testing::PressKey(VK_ESCAPE);
}

template <class Run>
auto RunScripted(HWND reference, std::vector<MenuStep> steps, Run run) {
  Script& s = Current();
  s.reference = reference;
  s.steps.assign(steps.begin(), steps.end());
  s.idle_ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
  auto result = run();
  KillTimer(nullptr, timer);
  s.steps.clear();
  return result;
}

}  // namespace

BOOL TrackWithSteps(HMENU menu, POINT at, HWND owner, UINT flags, std::vector<MenuStep> steps) {
  return RunScripted(owner, std::move(steps),
                     [&] { return TrackPopupMenu(menu, flags, at.x, at.y, 0, owner, nullptr); });
}

void WithOpenedMenu(HWND reference, const std::function<void()>& open, std::vector<MenuStep> steps) {
  RunScripted(reference, std::move(steps), [&] {
    open();
    return 0;
  });
}

HMENU MenuOf(HWND menu_window) {
  return reinterpret_cast<HMENU>(SendMessageA(menu_window, MN_GETHMENU, 0, 0));
}

POINT ItemCentre(HWND menu_window, int position) {
  RECT r{};
  GetMenuItemRect(nullptr, MenuOf(menu_window), static_cast<UINT>(position), &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace controls_test
