/*
 * Gives control tests a real parent window and a record of what its children report. A WM_COMMAND
 * reaching the window procedure is appended to one log shared by the whole process, which Parent's
 * methods read, filter and clear under a mutex. Since the log is not kept per window, constructing
 * a second Parent also empties what the first had gathered.
 */
#include "controls_test_support.h"

#include <mutex>

namespace controls_test {
namespace {

std::mutex log_mutex;
std::vector<Notification>& Log() {
  static std::vector<Notification> log;
  return log;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) {
    std::lock_guard lock(log_mutex);
    // The id is in the low word and the code in the high: wparam 0x03000480 is EN_CHANGE from
    // control 1152.
    Log().push_back({LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam)});
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace

Parent::Parent(RECT rect) {
  platform::testing::StartHeadless();
  // A class name can be registered once per process, so later Parents reuse the first result.
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ParentProc;
    // A system colour serves as a brush when passed as its index plus one, keeping index 0
    // distinct from no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ControlsTestParent";
    return RegisterClassExA(&wc) != 0;
  }();
  (void)registered;
  hwnd_ = CreateWindowExA(0, "ControlsTestParent", "controls", WS_POPUP | WS_VISIBLE, rect.left,
                          rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                          nullptr, nullptr, nullptr);
  Pump();
  // Commands sent during creation are dropped, so tests start from an empty log.
  ClearNotifications();
}

Parent::~Parent() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  Pump();
}

HWND Parent::Add(const char* class_name, const char* text, DWORD style, RECT r, int id,
                 DWORD ex_style) {
  // For a child window the menu argument carries the control id.
  HWND control = CreateWindowExA(ex_style, class_name, text, style | WS_CHILD | WS_VISIBLE, r.left,
                                 r.top, r.right - r.left, r.bottom - r.top, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                                 nullptr);
  Pump();
  return control;
}

std::vector<Notification> Parent::Notifications() const {
  std::lock_guard lock(log_mutex);
  return Log();
}

std::vector<Notification> Parent::Of(int code) const {
  std::vector<Notification> out;
  // Walks a copy, so the lock is not held here.
  for (const Notification& n : Notifications()) {
    if (n.code == code) out.push_back(n);
  }
  return out;
}

void Parent::ClearNotifications() {
  std::lock_guard lock(log_mutex);
  Log().clear();
}

POINT ScreenPoint(HWND control, int x, int y) {
  POINT p{x, y};
  ClientToScreen(control, &p);
  return p;
}

POINT Centre(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  // A client rectangle starts at 0,0, so {0, 0, 200, 20} gives 100,10.
  return ScreenPoint(control, r.right / 2, r.bottom / 2);
}

void PressWith(UINT modifier, UINT vk) {
  platform::testing::KeyDown(modifier);
  platform::testing::PressKey(vk);
  Pump();
  platform::testing::KeyUp(modifier);
  Pump();
}

std::string WindowText(HWND hwnd) {
  // One extra byte holds the terminator; "abc" gets 4, then shrinks to the 3 copied.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace controls_test
