// vellumark-view FILE [x y width height]: shows one picture in a floating window on the X
// display until the window is closed. Start reading at main().
#include <cstdio>
#include <cstdlib>
#include <string>

#include "floatwindow/my_float_window.h"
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

bool CanRead(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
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
  if (!CanRead(path)) {
    std::fprintf(stderr, "vellumark-view: cannot open %s\n", path);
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
  owner.ShowImageFile(path, place[0], place[1], place[2], place[3]);
  // The window lives on its own thread; closing it ends that thread's loop.
  while (owner.HasWindow()) Sleep(50);
  return 0;
}
