// Helpers for the controls' tests: a dialog-gray parent window that records the WM_COMMAND
// notifications of its children, and small conversions between a control's client points and
// the screen points that the testing API's input takes.
#pragma once

#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/testing/testing.h"

namespace controls_test {

struct Notification {
  int id;
  int code;
  HWND from;
  bool operator==(const Notification&) const = default;
};

// A borderless top-level window at `rect` (screen) whose WM_COMMANDs are recorded. Making
// one starts a fresh headless screen.
class Parent {
 public:
  explicit Parent(RECT rect = {100, 100, 500, 400});
  ~Parent();
  Parent(const Parent&) = delete;
  Parent& operator=(const Parent&) = delete;

  HWND hwnd() const { return hwnd_; }
  HWND Add(const char* class_name, const char* text, DWORD style, RECT rect, int id,
           DWORD ex_style = 0);

  // Notifications received so far, and those of one code.
  std::vector<Notification> Notifications() const;
  std::vector<Notification> Of(int code) const;
  void ClearNotifications();

 private:
  HWND hwnd_ = nullptr;
};

// The screen point of client point (x, y) of `control`, and of its client centre.
POINT ScreenPoint(HWND control, int x, int y);
POINT Centre(HWND control);

// Pumps the calling thread's messages until nothing is waiting.
inline void Pump() { platform::testing::PumpMessages(); }

// Presses Ctrl (or Shift) together with `vk`; the messages are handled while the modifier is
// down, since controls read the modifier state as they handle the key.
void PressWith(UINT modifier, UINT vk);

std::string WindowText(HWND hwnd);

}  // namespace controls_test
