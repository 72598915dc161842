// Drop handles: the files of one drop and its point, read by the window that got WM_DROPFILES.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/drop_files.h"
#include "platform/window/file_drop.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

// What an HDROP points at. Made by the layer when files are dropped, freed by DragFinish.
struct HDROP__ {
  std::vector<std::string> paths;
  POINT client{};
  bool inside = false;
};

namespace platform::window {

HDROP NewDropHandle(std::vector<std::string> paths, POINT client, bool inside) {
  return new HDROP__{std::move(paths), client, inside};
}

}  // namespace platform::window

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  const LONG_PTR ex_style = GetWindowLongA(hwnd, GWL_EXSTYLE);
  SetWindowLongA(
      hwnd, GWL_EXSTYLE,
      accept ? (ex_style | WS_EX_ACCEPTFILES) : (ex_style & ~LONG_PTR{WS_EX_ACCEPTFILES}));
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  if (!drop) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->paths.size());
  if (index >= drop->paths.size()) return 0;
  const std::string& path = drop->paths[index];
  if (!buffer) return static_cast<UINT>(path.size());
  if (size == 0) return 0;
  const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(buffer, path.data(), n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  if (!drop || !point) return FALSE;
  *point = drop->client;
  return drop->inside ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { delete drop; }
