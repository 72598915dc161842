// Window text: SetWindowTextA, GetWindowTextA, GetWindowTextLengthA, and the text store that
// the default window procedure keeps.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/backend/display_backend.h"
#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/threads.h"
#include "platform/window/user.h"
#include "platform/window/window_tree.h"

namespace platform::window {

void StoreWindowText(HWND hwnd, LPCSTR text) {
  std::string title;
  bool top_level;
  {
    std::lock_guard lock(Tree().mutex);
    Window* w = Tree().Find(hwnd);
    if (!w) return;
    w->text = text ? text : "";
    title = w->text;
    top_level = w->parent == nullptr;
  }
  if (top_level) Backend().WindowRetitled(hwnd, title);
}

std::string StoredWindowText(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  return w ? w->text : std::string();
}

namespace {

bool OwnedByCaller(HWND hwnd) {
  std::lock_guard lock(Tree().mutex);
  Window* w = Tree().Find(hwnd);
  return w && w->thread_id == GetCurrentThreadId();
}

}  // namespace
}  // namespace platform::window

using namespace platform::window;
using platform::Backend;

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Another thread's window answers from the stored text without a message, as on the
  // platform, so that asking never waits for a busy thread.
  if (OwnedByCaller(hwnd)) {
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
  }
  const std::string text = StoredWindowText(hwnd);
  const int copied = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}

int GetWindowTextLengthA(HWND hwnd) {
  if (OwnedByCaller(hwnd)) return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
  return static_cast<int>(StoredWindowText(hwnd).size());
}
