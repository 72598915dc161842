// A program of the layer whose user copied some text and then quit: it puts its first argument
// on the clipboard and ends at once. What it owned must reach a clipboard manager when one runs.
//
//   clipboard_exit_program TEXT
#include <cstring>

#include "platform/api.h"
#include "platform/backend/x11_backend.h"

int main(int argc, char** argv) {
  if (argc != 2 || !platform::StartX11Backend()) return 2;
  HWND owner =
      CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  const std::size_t size = std::strlen(argv[1]) + 1;
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(text), argv[1], size);
  GlobalUnlock(text);
  if (!OpenClipboard(owner) || !EmptyClipboard() || !SetClipboardData(CF_TEXT, text)) return 3;
  CloseClipboard();
  return 0;
}
