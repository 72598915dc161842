// The process's one clipboard, which is also the desktop's CLIPBOARD: which thread has it open,
// the window that will own it, and the memory block held for each format. Closing it after
// emptying hands what it holds to the display backend, which offers it to other programs
// until one of them takes the clipboard; our blocks are then dropped, as when another owner
// empties it on the platform. While the process owns nothing, CF_TEXT is read from the desktop.
// One lock guards it all; blocks are freed outside it, and the lock is not held while waiting
// for another program.
#include "platform/capture/clipboard.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backend/display_backend.h"
#include "platform/backend/selection_text.h"
#include "platform/capture/clipboard_text.h"
#include "platform/capture/memory_blocks.h"
#include "platform/window/threads.h"

namespace {

// How long a paste waits for another program to hand over its clipboard.
constexpr std::chrono::milliseconds kForeignWait{1000};

struct Clipboard {
  std::mutex mutex;
  bool open = false;
  DWORD open_thread = 0;
  HWND opener = nullptr;  // the window given to OpenClipboard
  HWND owner = nullptr;   // set by EmptyClipboard
  std::map<UINT, HANDLE> data;

  // The desktop's side.
  bool emptied = false;  // EmptyClipboard ran since the clipboard was opened: closing claims it
  bool owned = false;    // the desktop's clipboard is ours: `data` is what it holds
  bool stale = false;    // another program took it while open: `data` goes at the closing
  std::uint64_t generation = 0;    // counts claims, so that a late loss of an old one is ignored
  std::map<UINT, HANDLE> foreign;  // another program's data read while open, freed at closing

  bool OpenByCaller() const { return open && open_thread == GetCurrentThreadId(); }
};

Clipboard& TheClipboard() {
  static Clipboard* clipboard = new Clipboard;
  return *clipboard;
}

void FreeAll(const std::vector<HANDLE>& blocks) {
  for (HANDLE block : blocks) GlobalFree(block);
}

void TakeAll(std::map<UINT, HANDLE>& blocks, std::vector<HANDLE>& released) {
  for (const auto& [format, block] : blocks) released.push_back(block);
  blocks.clear();
}

std::string BlockBytes(HANDLE block) {
  const std::size_t size = GlobalSize(block);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return {};
  std::string copy(bytes, size);
  GlobalUnlock(block);
  return copy;
}

// What other programs get: the text (up to its end mark) with the desktop's line ends, the
// picture as it is.
std::shared_ptr<const platform::SelectionOffer> OfferOf(const Clipboard& c) {
  auto offer = std::make_shared<platform::SelectionOffer>();
  if (auto it = c.data.find(CF_TEXT); it != c.data.end()) {
    std::string text = BlockBytes(it->second);
    text.resize(std::strlen(text.c_str()));
    offer->text = platform::SelectionTextToUtf8(platform::SelectionEncoding::Utf8,
                                                platform::capture::DesktopLineEnds(text));
  }
  if (auto it = c.data.find(CF_DIB); it != c.data.end()) {
    const std::string dib = BlockBytes(it->second);
    offer->dib.assign(dib.begin(), dib.end());
  }
  return offer;
}

void OnLost(std::uint64_t generation) {
  Clipboard& c = TheClipboard();
  std::vector<HANDLE> released;
  {
    std::lock_guard lock(c.mutex);
    if (c.generation != generation || !c.owned) return;
    c.owned = false;
    // Whoever has it open may be reading our blocks: they go when it closes.
    if (c.open) {
      c.stale = true;
      return;
    }
    TakeAll(c.data, released);
    c.owner = nullptr;
  }
  FreeAll(released);
}

HANDLE TextBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return nullptr;
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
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
  std::vector<HANDLE> released;
  {
    std::lock_guard lock(c.mutex);
    if (!c.OpenByCaller()) return FALSE;
    TakeAll(c.foreign, released);
    if (c.stale) {
      TakeAll(c.data, released);
      c.owner = nullptr;
      c.stale = false;
    }
    if (c.emptied) {
      c.emptied = false;
      c.owned = true;
      const std::uint64_t generation = c.generation;
      // Told under the lock, so that the backend sees the claims in the order they were made.
      platform::Backend().ClaimSelection(platform::Selection::Clipboard, OfferOf(c),
                                         [generation] { OnLost(generation); });
    }
    c.open = false;
    c.open_thread = 0;
    c.opener = nullptr;
  }
  FreeAll(released);
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = TheClipboard();
  std::vector<HANDLE> released;
  {
    std::lock_guard lock(c.mutex);
    if (!c.OpenByCaller()) return FALSE;
    TakeAll(c.data, released);
    TakeAll(c.foreign, released);
    c.owner = c.opener;
    c.emptied = true;
    c.stale = false;
    ++c.generation;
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
  {
    std::lock_guard lock(c.mutex);
    if (!c.OpenByCaller()) return nullptr;
    if (auto it = c.data.find(format); it != c.data.end()) return it->second;
    if (format != CF_TEXT || c.owned || c.emptied) return nullptr;
    if (auto it = c.foreign.find(format); it != c.foreign.end()) return it->second;
  }
  // Only the caller can close or empty the clipboard, so nothing changes while it waits.
  std::optional<std::string> text =
      platform::Backend().ReadSelectionText(platform::Selection::Clipboard, kForeignWait);
  if (!text) return nullptr;
  HANDLE block = TextBlock(platform::capture::ClipboardLineEnds(*text));
  if (!block) return nullptr;
  std::lock_guard lock(c.mutex);
  c.foreign[format] = block;
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = TheClipboard();
  {
    std::lock_guard lock(c.mutex);
    if (c.data.count(format) != 0 && !c.stale) return TRUE;
    if (format != CF_TEXT || c.owned || c.emptied) return FALSE;
  }
  return platform::Backend().SelectionHasText(platform::Selection::Clipboard, kForeignWait) ? TRUE
                                                                                            : FALSE;
}
