// The process's one clipboard: which thread has it open, the window that will own it, and the
// memory block held for each format. One lock guards it all; blocks are freed outside it.
#include <map>
#include <mutex>
#include <vector>

#include "platform/capture/clipboard.h"
#include "platform/capture/memory_blocks.h"
#include "platform/window/threads.h"

namespace {

struct Clipboard {
  std::mutex mutex;
  bool open = false;
  DWORD open_thread = 0;
  HWND opener = nullptr;  // the window given to OpenClipboard
  HWND owner = nullptr;   // set by EmptyClipboard
  std::map<UINT, HANDLE> data;

  bool OpenByCaller() const { return open && open_thread == GetCurrentThreadId(); }
};

Clipboard& TheClipboard() {
  static Clipboard* clipboard = new Clipboard;
  return *clipboard;
}

void FreeAll(const std::vector<HANDLE>& blocks) {
  for (HANDLE block : blocks) GlobalFree(block);
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (c.open && c.open_thread != GetCurrentThreadId()) return FALSE;
  c.open = true;
  c.open_thread = GetCurrentThreadId();
  c.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (!c.OpenByCaller()) return FALSE;
  c.open = false;
  c.open_thread = 0;
  c.opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = TheClipboard();
  std::vector<HANDLE> released;
  {
    std::lock_guard lock(c.mutex);
    if (!c.OpenByCaller()) return FALSE;
    for (const auto& [format, block] : c.data) released.push_back(block);
    c.data.clear();
    c.owner = c.opener;
  }
  FreeAll(released);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  if (!platform::capture::IsMovableBlock(memory)) return nullptr;
  Clipboard& c = TheClipboard();
  std::vector<HANDLE> released;
  {
    std::lock_guard lock(c.mutex);
    if (!c.OpenByCaller() || !c.owner) return nullptr;
    HANDLE& slot = c.data[format];
    if (slot && slot != memory) released.push_back(slot);
    slot = memory;
  }
  FreeAll(released);
  return memory;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (!c.OpenByCaller()) return nullptr;
  auto it = c.data.find(format);
  return it == c.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  return c.data.count(format) != 0 ? TRUE : FALSE;
}
