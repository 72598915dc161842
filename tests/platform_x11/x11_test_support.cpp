/*
 * Puts real windows on an X display, records the messages they get and compares the pixels on the
 * screen with the look each window was given. RecordingProc appends to one log guarded by a mutex,
 * which tests copy out with SeenMessages and the fixture empties before each test. Posted messages
 * reach that log only while something pumps, so a test makes a window, waits with WaitUntilShown,
 * acts, and pumps again before it reads. SetUpTestSuite has to run first, since SetUp checks the
 * result it leaves behind.
 */
#include "tests/platform_x11/x11_test_support.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/backend/x11_backend.h"
#include "platform/testing/testing.h"
#include "tests/support/test_display.h"

namespace vellumark::x11test {
namespace {

std::mutex seen_mutex;
std::vector<Seen> seen;

// A message outside this list is still handled, but never shows up in SeenMessages.
bool Recorded(UINT m) {
  switch (m) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_CLOSE:
    case WM_PAINT:
    case WM_MOVE:
    case WM_SIZE:
      return true;
    default:
      return false;
  }
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // The user data is null for a window made without a look, and also until MakeWindow has stored
  // the pointer. Nothing is filled then, but BeginPaint has still validated the update region, so
  // WM_PAINT does not come back endlessly.
  const auto* look = reinterpret_cast<const Look*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (look) {
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH fill = CreateSolidBrush(look->fill);
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    if (look->mark_rect.right > look->mark_rect.left) {
      HBRUSH mark = CreateSolidBrush(look->mark);
      FillRect(dc, &look->mark_rect, mark);
      DeleteObject(mark);
    }
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (Recorded(message)) {
    // The lock is released before the message is handled. Handling can send this window further
    // recorded messages on the same thread, which would deadlock on this non-recursive mutex.
    std::lock_guard lock(seen_mutex);
    seen.push_back({hwnd, message, wparam, lparam, GetCurrentThreadId()});
  }
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_CLOSE:
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

void RegisterOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // Without this style the second press of a double click would arrive as a plain
    // WM_LBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "X11TestWindow";
    RegisterClassExA(&wc);
  });
}

// Takes x and y on the screen and moves them into the client area. Right and bottom edges are
// exclusive, as in FillRect: with client.left 100 and a mark from 10 to 20, x from 110 to 119 can
// be mark, while 120 is fill.
COLORREF Expected(const Look& look, const RECT& client, int x, int y) {
  const POINT p{x - client.left, y - client.top};
  const RECT& m = look.mark_rect;
  return p.x >= m.left && p.x < m.right && p.y >= m.top && p.y < m.bottom ? look.mark : look.fill;
}

}  // namespace

std::vector<Seen> SeenMessages() {
  std::lock_guard lock(seen_mutex);
  return seen;
}

std::vector<Seen> SeenMessages(UINT message) {
  std::lock_guard lock(seen_mutex);
  std::vector<Seen> out;
  for (const Seen& s : seen) {
    if (s.message == message) out.push_back(s);
  }
  return out;
}

void ForgetMessages() {
  std::lock_guard lock(seen_mutex);
  seen.clear();
}

HWND MakeWindow(const char* title, DWORD style, const RECT& rect, const Look* look, HWND parent,
                int id) {
  RegisterOnce();
  HWND hwnd = CreateWindowExA(0, "X11TestWindow", title, style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                              GetModuleHandleA(nullptr), nullptr);
  if (hwnd) {
    // The look is attached only once the window exists, so a paint during creation would have
    // filled nothing. Invalidating the whole client area brings a WM_PAINT that finds it.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(look));
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return hwnd;
}

bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    platform::testing::PumpMessages();
    if (done()) return true;
    // Unsigned subtraction survives the tick count wrapping: a start of 0xFFFFFFF0 and a present
    // of 0x10 give 32 ms. The condition is asked before the clock, so it is tried at least once.
    if (GetTickCount() - start > static_cast<DWORD>(timeout_ms)) return false;
    Sleep(2);
  }
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

RECT ClientOnScreen(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return {origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
}

std::string FirstDifference(XProbe& probe, const RECT& area, const Look& look) {
  const RECT client = area;
  const std::vector<COLORREF> pixels = probe.ScreenPixels(area);
  const int width = area.right - area.left;
  // A failed read gives no pixels and is reported as a difference, so WaitUntilShown simply tries
  // again.
  if (pixels.size() != static_cast<std::size_t>(width) * (area.bottom - area.top)) {
    return "the screen could not be read";
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Pixels run row by row: in an area 50 wide, index 120 is column 20 of row 2.
    const int x = area.left + static_cast<int>(i % width);
    const int y = area.top + static_cast<int>(i / width);
    const COLORREF want = Expected(look, client, x, y);
    if (pixels[i] != want) {
      std::ostringstream text;
      text << std::hex << "screen pixel (" << std::dec << x << ", " << y << ") is 0x" << std::hex
           << pixels[i] << ", expected 0x" << want;
      return text.str();
    }
  }
  return "";
}

XWindowId WaitUntilShown(XProbe& probe, HWND hwnd, const std::string& title, const Look& look) {
  XWindowId xid = 0;
  const bool shown = PumpUntil([&] {
    // The id is kept once found, but geometry and pixels are checked anew on each turn, since a
    // window can be viewable before it has painted.
    if (!xid) xid = probe.FindByTitle(title);
    if (!xid) return false;
    auto geometry = probe.GeometryOf(xid);
    return geometry && geometry->viewable &&
           FirstDifference(probe, ClientOnScreen(hwnd), look).empty();
  });
  return shown ? xid : 0;
}

namespace {
// Why the backend could not start ("" once it runs); checked by each test, so that a missing
// display fails the tests instead of skipping them.
std::string backend_problem = "the backend was not started";
}  // namespace

void X11Test::SetUpTestSuite() {
  testsupport::UseTestDisplay();
  if (!std::getenv("DISPLAY")) {
    backend_problem = "no X display: run through ctest (the xvfb fixture) or set DISPLAY";
    return;
  }
  std::string name;
  backend_problem = platform::StartX11Backend(&name) ? "" : "cannot open display " + name;
}

void X11Test::SetUp() {
  // A failed assertion here makes googletest skip the test body, so no test uses a probe without a
  // display.
  ASSERT_EQ(backend_problem, "");
  ASSERT_TRUE(probe_.Ok());
  ForgetMessages();
}

void X11Test::TearDown() {
  // Newest first, so a child kept after its parent is destroyed before the parent would take it
  // along.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) DestroyWindow(*it);
  windows_.clear();
  platform::testing::PumpMessages();
}

HWND X11Test::Keep(HWND hwnd) {
  if (hwnd) windows_.push_back(hwnd);
  return hwnd;
}

}  // namespace vellumark::x11test
