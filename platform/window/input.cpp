// Native input (platform/window/input.h) turned into window messages: the target is found
// (capture, hit testing, focus), the message posted to the thread that owns the target, and the
// key and button state kept for GetKeyState, GetCursorPos and the MK_ flags.
#include "platform/window/input.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/window/internal.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"
#include "platform/window/window_class.h"
#include "platform/window/window_tree.h"

namespace platform::window {
namespace {

using Clock = std::chrono::steady_clock;
using platform::input::Button;

// Keyboard and mouse state, shared by every thread.
struct InputState {
  std::mutex mutex;
  POINT cursor{0, 0};
  std::array<bool, 256> down{};
  std::array<bool, 256> toggled{};
  // The last button press, for recognising a double click.
  HWND press_window = nullptr;
  Button press_button = Button::Left;
  POINT press_at{0, 0};
  Clock::time_point press_time{};
  bool press_was_double = false;
};

InputState& State() {
  static InputState* state = new InputState;
  return *state;
}

UINT ButtonKey(Button b) {
  switch (b) {
    case Button::Left:
      return VK_LBUTTON;
    case Button::Right:
      return VK_RBUTTON;
    case Button::Middle:
      return VK_MBUTTON;
  }
  return VK_LBUTTON;
}

// Mouse-message key flags from the state; InputState::mutex held.
WPARAM MouseKeys(const InputState& s) {
  WPARAM keys = 0;
  if (s.down[VK_LBUTTON]) keys |= MK_LBUTTON;
  if (s.down[VK_RBUTTON]) keys |= MK_RBUTTON;
  if (s.down[VK_MBUTTON]) keys |= MK_MBUTTON;
  if (s.down[VK_SHIFT]) keys |= MK_SHIFT;
  if (s.down[VK_CONTROL]) keys |= MK_CONTROL;
  return keys;
}

// Where a mouse message goes; `queue` empty when nothing gets it.
struct MouseTarget {
  HWND hwnd = nullptr;
  POINT client{};
  UINT class_style = 0;
  std::shared_ptr<MessageQueue> queue;
};

MouseTarget FindMouseTarget(POINT screen, HWND top, bool honour_capture) {
  MouseTarget target;
  WindowTree& tree = Tree();
  std::lock_guard lock(tree.mutex);
  Window* w = honour_capture ? tree.Find(tree.capture) : nullptr;
  if (!w) {
    w = WindowAtLocked(screen, tree.Find(top));
    // Disabled windows get no input (a disabled top-level window stands for a modal owner).
    if (!w || !IsEnabledChain(*w)) return target;
  }
  target.hwnd = w->handle;
  target.client = ScreenToClientPoint(*w, screen);
  target.class_style = w->window_class->style;
  target.queue = w->queue;
  return target;
}

void PostInput(MessageQueue& queue, const MSG& msg, bool coalesce_moves) {
  std::lock_guard lock(queue.mutex);
  if (!queue.alive) return;
  // Like the platform, a waiting WM_MOUSEMOVE is replaced by the newer one.
  if (coalesce_moves && !queue.posted.empty() && queue.posted.back().message == WM_MOUSEMOVE &&
      queue.posted.back().hwnd == msg.hwnd) {
    queue.posted.back() = msg;
  } else {
    queue.posted.push_back(msg);
  }
  queue.Wake();
}

bool IsAltKey(UINT vk) { return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU; }

LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// The window keys go to: the focus window, else the active window.
std::pair<HWND, std::shared_ptr<MessageQueue>> KeyTarget() {
  WindowTree& tree = Tree();
  std::lock_guard lock(tree.mutex);
  Window* w = tree.Find(tree.focus);
  if (!w) w = tree.Find(tree.active);
  if (!w || !IsEnabledChain(*w)) return {nullptr, nullptr};
  return {w->handle, w->queue};
}

}  // namespace

POINT CursorPosition() {
  InputState& s = State();
  std::lock_guard lock(s.mutex);
  return s.cursor;
}

}  // namespace platform::window

namespace platform::input {

using namespace platform::window;

void MouseMove(POINT screen, HWND top) {
  WPARAM keys;
  {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    s.cursor = screen;
    keys = MouseKeys(s);
  }
  MouseTarget target = FindMouseTarget(screen, top, true);
  if (!target.queue) return;
  PostInput(*target.queue,
            MSG{target.hwnd, WM_MOUSEMOVE, keys, PackPoint(target.client), GetTickCount(), screen},
            true);
}

void MouseButton(POINT screen, Button button, bool down, HWND top) {
  MouseTarget target = FindMouseTarget(screen, top, true);
  UINT message;
  WPARAM keys;
  {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    s.cursor = screen;
    s.down[ButtonKey(button)] = down;
    keys = MouseKeys(s);
    if (!target.queue) return;
    const UINT base = button == Button::Left    ? WM_LBUTTONDOWN
                      : button == Button::Right ? WM_RBUTTONDOWN
                                                : WM_MBUTTONDOWN;
    message = down ? base : base + 1;
    if (down) {
      const auto now = Clock::now();
      const bool again = s.press_window == target.hwnd && s.press_button == button &&
                         !s.press_was_double &&
                         now - s.press_time <= std::chrono::milliseconds(GetDoubleClickTime()) &&
                         std::abs(screen.x - s.press_at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                         std::abs(screen.y - s.press_at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      // Only classes that ask for double clicks get them; others see a second press.
      if (again && (target.class_style & CS_DBLCLKS)) message = base + 2;
      s.press_window = target.hwnd;
      s.press_button = button;
      s.press_at = screen;
      s.press_time = now;
      s.press_was_double = again;
    }
  }
  PostInput(*target.queue,
            MSG{target.hwnd, message, keys, PackPoint(target.client), GetTickCount(), screen},
            false);
}

void MouseWheel(POINT screen, int delta, HWND top) {
  WPARAM keys;
  {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    s.cursor = screen;
    keys = MouseKeys(s);
  }
  // The wheel scrolls what is under the pointer; its default handling passes it to parents.
  MouseTarget target = FindMouseTarget(screen, top, false);
  if (!target.queue) return;
  const WPARAM wparam = MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(delta));
  PostInput(*target.queue,
            MSG{target.hwnd, WM_MOUSEWHEEL, wparam, PackPoint(screen), GetTickCount(), screen},
            false);
}

void Key(UINT vk, bool down) {
  vk &= 0xFF;
  bool was_down, alt, control;
  {
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    was_down = s.down[vk];
    if (down && !was_down) s.toggled[vk] = !s.toggled[vk];
    s.down[vk] = down;
    // The sided keys also move the generic one.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) s.down[VK_SHIFT] = down;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) s.down[VK_CONTROL] = down;
    if (IsAltKey(vk)) s.down[VK_MENU] = down;
    alt = s.down[VK_MENU];
    control = s.down[VK_CONTROL];
  }
  auto [hwnd, queue] = KeyTarget();
  if (!queue) return;
  // Keys pressed or released with Alt held, Alt's own release and F10 are system keys, as on the
  // platform. Ctrl with Alt is how the platform spells AltGr: those keys stay ordinary ones.
  const bool system = ((alt || IsAltKey(vk)) && !control) || vk == VK_F10;
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lparam = 1;
  if (alt) lparam |= LPARAM{1} << 29;
  if (was_down) lparam |= LPARAM{1} << 30;
  if (!down) lparam |= LPARAM{1} << 31;
  PostInput(*queue, MSG{hwnd, message, vk, lparam, GetTickCount(), CursorPosition()}, false);
}

void Text(std::string_view utf8) {
  {
    // With Alt held a key types nothing: TranslateMessage makes its WM_SYSCHAR from the key, so
    // that Alt+letter reaches mnemonics and never the text of an edit.
    InputState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.down[VK_MENU] && !s.down[VK_CONTROL]) return;
  }
  auto [hwnd, queue] = KeyTarget();
  if (!queue) return;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      ++i;  // not UTF-8: skipped
      continue;
    }
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(length);
    // Control characters come from their keys (TranslateMessage), not from typed text.
    if (code < 0x20 || code == 0x7F) continue;
    PostInput(*queue, MSG{hwnd, WM_CHAR, code, 1, GetTickCount(), CursorPosition()}, false);
  }
}

void SetModifiers(bool shift, bool control, bool alt) {
  InputState& s = State();
  std::lock_guard lock(s.mutex);
  s.down[VK_SHIFT] = shift;
  s.down[VK_CONTROL] = control;
  s.down[VK_MENU] = alt;
}

}  // namespace platform::input

using namespace platform::window;

namespace {

// A thread's view of the keyboard: the state as of the last input message it took, so that a
// handler sees the modifiers that were down when its key was pressed, however late it runs.
struct ThreadKeyState {
  std::array<bool, 256> down{};
  std::array<bool, 256> toggled{};
};
thread_local ThreadKeyState thread_keys;

void SetThreadKey(UINT vk, bool down) {
  if (down && !thread_keys.down[vk]) thread_keys.toggled[vk] = !thread_keys.toggled[vk];
  thread_keys.down[vk] = down;
}

}  // namespace

void platform::window::TakeInputState(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const UINT vk = static_cast<UINT>(msg.wParam) & 0xFF;
      const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
      SetThreadKey(vk, down);
      if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetThreadKey(VK_SHIFT, down);
      if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetThreadKey(VK_CONTROL, down);
      // Alt's own messages move it; every other key says by its context bit whether Alt was
      // held, which also catches an Alt released while another window had the keyboard.
      SetThreadKey(VK_MENU, IsAltKey(vk) ? down : ((msg.lParam >> 29) & 1) != 0);
      break;
    }
    default:
      if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        const WPARAM keys = LOWORD(msg.wParam);
        SetThreadKey(VK_LBUTTON, keys & MK_LBUTTON);
        SetThreadKey(VK_RBUTTON, keys & MK_RBUTTON);
        SetThreadKey(VK_MBUTTON, keys & MK_MBUTTON);
        SetThreadKey(VK_SHIFT, keys & MK_SHIFT);
        SetThreadKey(VK_CONTROL, keys & MK_CONTROL);
      }
      break;
  }
}

SHORT GetKeyState(int vk) {
  const auto index = static_cast<std::size_t>(vk & 0xFF);
  return static_cast<SHORT>((thread_keys.down[index] ? 0x8000 : 0) |
                            (thread_keys.toggled[index] ? 1 : 0));
}

SHORT GetAsyncKeyState(int vk) {
  InputState& s = State();
  std::lock_guard lock(s.mutex);
  const auto index = static_cast<std::size_t>(vk & 0xFF);
  return static_cast<SHORT>(s.down[index] ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = CursorPosition();
  return TRUE;
}
