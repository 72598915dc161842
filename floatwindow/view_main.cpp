// vellumark-view FILE [x y width height]: shows one picture in a floating window on the X
// display until the window is closed. Start reading at main().
//
// The picture is drawn off screen and handed to the window as its stored picture, which the
// window's loop repaints whenever it paints. Drawing onto the shown window and recording it
// instead would lose the picture whenever the window system erased the window in between (a
// late Expose on a busy machine), and the window would stay blank.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "filedialog/image_renderer.h"
#include "floatwindow/my_float_window.h"
#include "platform/files/readable_file.h"
#include "platform/backend/x11_backend.h"

namespace {

constexpr const char* kUsage =
    "usage: vellumark-view FILE [x y width height]\n"
    "Shows the picture in FILE in a floating window until the window is closed.\n"
    "Without a position the window opens at its default place; width 0 keeps it there.\n";

bool ParseInt(const char* text, int* out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < -100000 || value > 100000) return false;
  *out = static_cast<int>(value);
  return true;
}

// Waits for the window's thread to show the window, which can take long on a loaded machine;
// gives up only when it has not come after a minute.
bool WaitForWindow(const vellumark::MyFloatWindow& owner) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!owner.HasWindow()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    Sleep(10);
  }
  return true;
}

// The picture fitted and centred into a bitmap the size of `area`, on the window's background.
HBITMAP DrawOffScreen(HWND window, const char* path, const RECT& area) {
  HDC dc = GetDC(window);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, area.right - area.left, area.bottom - area.top);
  HDC memory = CreateCompatibleDC(dc);
  ReleaseDC(window, dc);
  if (!bitmap || !memory) {
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    return nullptr;
  }
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const RECT box{0, 0, area.right - area.left, area.bottom - area.top};
  FillRect(memory, &box, reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_SCROLLBAR + 1)));
  const int drawn = vellumark::DrawImageFile(path, memory, &box);
  SelectObject(memory, previous);
  DeleteDC(memory);
  if (!drawn) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  int place[4] = {0, 0, 0, 0};
  bool usage_ok = argc == 2 || argc == 6;
  for (int i = 0; usage_ok && argc == 6 && i < 4; ++i) usage_ok = ParseInt(argv[2 + i], &place[i]);
  if (!usage_ok) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const char* path = argv[1];
  // A FIFO or device is refused before anything opens it: opening one could wait forever.
  if (const platform::files::FileCheck check = platform::files::CheckReadableFile(path);
      !check.ok()) {
    std::fprintf(stderr, "vellumark-view: cannot open %s: %s\n", path,
                 platform::files::DescribeFileProblem(check).c_str());
    return 1;
  }
  std::string display, problem;
  if (!platform::StartX11Backend(&display, &problem)) {
    if (problem.empty()) problem = "cannot open display";
    std::fprintf(stderr, "vellumark-view: %s %s\n", problem.c_str(),
                 display.empty() ? "(DISPLAY is not set)" : display.c_str());
    return 1;
  }

  vellumark::MyFloatWindow owner;
  const RECT rect{place[0], place[1], place[0] + place[2], place[1] + place[3]};
  owner.Create_Window(nullptr, place[2] != 0 ? &rect : nullptr);
  if (!WaitForWindow(owner)) {
    std::fprintf(stderr, "vellumark-view: the window did not open\n");
    return 1;
  }
  RECT area{};
  owner.GetClientArea(&area);
  HBITMAP picture = DrawOffScreen(owner.GetHwnd(), path, area);
  if (!picture) {
    std::fprintf(stderr, "vellumark-view: no picture in %s\n", path);
    return 1;
  }
  // The bitmap is the client area's size, so the window keeps it as it is.
  owner.DrawBitmap(picture, 1);
  DeleteObject(picture);
  // The window lives on its own thread; closing it ends that thread's loop.
  while (owner.HasWindow()) Sleep(50);
  return 0;
}
