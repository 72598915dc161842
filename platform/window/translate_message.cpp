// TranslateMessage: the character messages a key press makes. Printable text reaches the layer
// from the backend as typed text, since the backend's keyboard layout decides what a key types;
// what is made here is what typed text does not carry: the control characters of Backspace,
// Tab, Enter, Escape and Ctrl+letter, and the WM_SYSCHAR of a key pressed with Alt, which types
// nothing.
#include <mutex>

#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace {

bool IsControlKey(UINT vk) {
  return vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE;
}

// The character of an ordinary key press that typed text does not bring. Ctrl with Alt is
// AltGr, whose characters come as typed text.
WPARAM CharacterOf(UINT vk) {
  if (IsControlKey(vk)) return vk;
  const bool control_only = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
  if (control_only && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
  return 0;
}

// The character of a key pressed with Alt, told by the key's code alone: a letter in the case
// Shift and Caps Lock give it, a digit, space and the control keys. Keys whose character
// depends on the keyboard layout (punctuation, shifted digits) make none.
WPARAM SystemCharacterOf(UINT vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (vk >= 'A' && vk <= 'Z') {
    const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    return shift != caps ? vk : vk - 'A' + 'a';
  }
  if (vk >= '0' && vk <= '9') return shift ? 0 : vk;
  if (vk == VK_SPACE || IsControlKey(vk)) return vk;
  return 0;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const bool system = msg->message == WM_SYSKEYDOWN;
  if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) return TRUE;
  if (msg->message != WM_KEYDOWN && !system) return FALSE;
  const auto vk = static_cast<UINT>(msg->wParam);
  const WPARAM ch = system ? SystemCharacterOf(vk) : CharacterOf(vk);
  // A key message counts as translated whether or not it makes a character.
  if (!ch) return TRUE;
  std::shared_ptr<platform::window::MessageQueue> queue = platform::window::CurrentQueue();
  std::lock_guard lock(queue->mutex);
  // The character comes next, ahead of anything posted meanwhile.
  queue->posted.push_front(
      MSG{msg->hwnd, system ? WM_SYSCHAR : WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
  queue->Wake();
  return TRUE;
}
