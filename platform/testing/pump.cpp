// Pumping the calling thread's messages until nothing more is waiting, and waiting for another
// thread to go idle.
#include <unordered_set>

#include "platform/testing/testing.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/window_query.h"

namespace platform::testing {

int PumpMessages() {
  int dispatched = 0;
  std::unordered_set<HWND> painted;
  bool quit = false;
  int quit_code = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      quit_code = static_cast<int>(msg.wParam);
      continue;
    }
    if (msg.message == WM_PAINT && !msg.hwnd) continue;
    // A window-system WM_PAINT stays until validated; each window gets one per pump.
    if (msg.message == WM_PAINT && !painted.insert(msg.hwnd).second) {
      // Look past the paints already handled for anything else that is waiting.
      MSG other;
      bool found = false;
      while (PeekMessageA(&other, nullptr, 0, WM_PAINT - 1, PM_REMOVE) ||
             PeekMessageA(&other, nullptr, WM_PAINT + 1, 0xFFFFFFFF, PM_REMOVE)) {
        found = true;
        if (other.message == WM_QUIT) {
          quit = true;
          quit_code = static_cast<int>(other.wParam);
          continue;
        }
        TranslateMessage(&other);
        DispatchMessageA(&other);
        ++dispatched;
      }
      if (!found) break;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++dispatched;
  }
  if (quit) PostQuitMessage(quit_code);
  return dispatched;
}

bool WaitForThreadIdle(DWORD thread_id, DWORD timeout_ms) {
  return platform::window::WaitForThreadIdle(thread_id, timeout_ms);
}

}  // namespace platform::testing
