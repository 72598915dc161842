// How soon the previewing dialog answers a person in the real program: from a left click in the
// main window to the dialog's first paint on the X server, and from a click on a picture in the
// dialog's file view to that picture's preview on the screen. vellumark runs once, in a folder
// that holds one picture; the dialog is opened, the picture clicked and the dialog cancelled with
// Escape, again and again.
//
//   app_dialog_bench [--runs N] [--picture FILE]
//
// The picture is the repository's sample unless one is named. Uses $DISPLAY, or starts a private
// Xvfb when DISPLAY is not set.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/app/figures.h"
#include "bench/app/x_watch.h"
#include "bench/support/process_usage.h"

extern char** environ;

namespace {

using vellumark::bench::LoadAverage;
using vellumark::bench::PrintRow;
using Clock = std::chrono::steady_clock;
using vellumark::bench::XWatch;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool WaitFor(const std::function<bool()>& done, int timeout_ms = 20000) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

// A pixel of a picture rather than of the dialog, which paints only in white, black and its
// grays (face, shadow, light).
bool PicturePixel(std::uint32_t rgb) {
  for (std::uint32_t own : {0xFFFFFFu, 0x000000u, 0xD4D0C8u, 0x808080u, 0x404040u, 0xC0C0C0u}) {
    if (rgb == own) return false;
  }
  return true;
}

// The first item of the file view: the white area in column 40 below the folder box, then the
// first row with ink in it. Window coordinates; false when the view shows nothing yet.
bool FirstItem(const XWatch::Pixels& shot, int* x, int* y) {
  auto white = [&](int px, int py) { return shot.At(px, py) == 0xFFFFFF; };
  for (int top = 1; top + 40 < shot.height; ++top) {
    if (!white(40, top) || white(40, top - 1) || !white(40, top + 39)) continue;
    for (int row = top; row < top + 30; ++row) {
      for (int column = 40; column < 120; ++column) {
        if (((shot.At(column, row) >> 8) & 0xFF) < 100) {
          *x = column + 20;
          *y = row + 5;
          return true;
        }
      }
    }
    return false;
  }
  return false;
}

// The middle of the picture in the preview pane (the right part of the dialog), in window
// coordinates; false when no picture shows there.
bool PreviewCentre(const XWatch::Pixels& shot, int* x, int* y) {
  long sum_x = 0, sum_y = 0, count = 0;
  for (int row = 0; row < shot.height; row += 2) {
    for (int column = shot.width * 6 / 10; column < shot.width; column += 2) {
      if (!PicturePixel(shot.At(column, row))) continue;
      sum_x += column;
      sum_y += row;
      ++count;
    }
  }
  if (count < 2000) return false;
  *x = static_cast<int>(sum_x / count);
  *y = static_cast<int>(sum_y / count);
  return true;
}


}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string picture = VELLUMARK_SOURCE_DIR "/samples/sample.png";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (!std::strcmp(argv[i], "--picture") && i + 1 < argc) picture = argv[++i];
  }
  if (!std::getenv("DISPLAY") && vellumark::bench::StartXvfb() < 0) {
    std::fprintf(stderr, "app_dialog_bench: cannot start Xvfb\n");
    return 1;
  }
  XWatch watch;
  if (!watch.Ok()) {
    std::fprintf(stderr, "app_dialog_bench: cannot open display %s\n", std::getenv("DISPLAY"));
    return 1;
  }
  // The dialog opens in the program's current folder: one holding only the picture.
  char folder_template[] = "/tmp/vellumark-dialog-bench.XXXXXX";
  const std::filesystem::path folder = mkdtemp(folder_template);
  std::filesystem::copy_file(picture, folder / std::filesystem::path(picture).filename());
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const char* program = VELLUMARK_BINARY_DIR "/app/vellumark";
  char* child_argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, program, nullptr, nullptr, child_argv, environ) == 0;
  std::filesystem::current_path(here);
  unsigned long main_window = 0;
  if (!started || !WaitFor([&] { return (main_window = watch.FindViewableTopLevel("main")) != 0; }) ||
      !WaitFor([&] { return watch.HasInk(main_window, 10, 30, 390, 16); })) {
    std::fprintf(stderr, "app_dialog_bench: vellumark did not show its window\n");
    return 1;
  }
  int main_x = 0, main_y = 0;
  watch.Origin(main_window, &main_x, &main_y);

  std::vector<double> to_dialog, to_preview, whole, dialog_cpu, preview_cpu;
  auto cpu_ms = [&] { return vellumark::bench::CpuSecondsOf(pid) * 1000; };
  int item_x = 0, item_y = 0, centre_x = 0, centre_y = 0;
  for (int run = -1; run < runs; ++run) {  // run -1 finds the item and the pane, uncounted
    unsigned long dialog = 0;
    const double cpu_at_click = cpu_ms();
    const auto click = Clock::now();
    watch.Click(main_x + 300, main_y + 400, 1);
    // The dialog's first paint: its "Look in" label has ink.
    if (!WaitFor([&] {
          if (!dialog) dialog = watch.FindViewableTopLevel("Open");
          return dialog && watch.HasInk(dialog, 4, 4, 90, 24);
        })) {
      std::fprintf(stderr, "app_dialog_bench: no dialog after a left click\n");
      break;
    }
    const auto dialog_painted = Clock::now();
    const double cpu_at_dialog = cpu_ms();
    // The dialog places itself once it has started and reads the folder on a worker: wait until
    // the picture's name stands in the view, where the first run found it.
    int x = 0, y = 0;
    if (!WaitFor([&] {
          return FirstItem(watch.WindowPixels(dialog), &x, &y) &&
                 (run < 0 || (x == item_x && y == item_y));
        })) {
      std::fprintf(stderr, "app_dialog_bench: the file view shows no picture\n");
      break;
    }
    item_x = x;
    item_y = y;
    int dialog_x = 0, dialog_y = 0;
    watch.Origin(dialog, &dialog_x, &dialog_y);
    const double cpu_at_select = cpu_ms();
    const auto select = Clock::now();
    watch.Click(dialog_x + item_x, dialog_y + item_y, 1);
    const bool previewed =
        run < 0 ? WaitFor([&] { return PreviewCentre(watch.WindowPixels(dialog), &centre_x, &centre_y); })
                : WaitFor([&] { return PicturePixel(watch.PixelAt(dialog, centre_x, centre_y)); });
    const auto preview_shown = Clock::now();
    const double cpu_at_preview = cpu_ms();
    if (!previewed) {
      std::fprintf(stderr, "app_dialog_bench: the picture was not previewed\n");
      break;
    }
    if (run >= 0) {
      to_dialog.push_back(Ms(dialog_painted - click));
      to_preview.push_back(Ms(preview_shown - select));
      whole.push_back(Ms(dialog_painted - click) + Ms(preview_shown - select));
      dialog_cpu.push_back(cpu_at_dialog - cpu_at_click);
      preview_cpu.push_back(cpu_at_preview - cpu_at_select);
    }
    watch.Key("Escape");
    WaitFor([&] { return watch.FindViewableTopLevel("Open") == 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the main window repaints
  }

  std::printf("previewing dialog in vellumark on %s, %zu runs, picture %s\n",
              std::getenv("DISPLAY"), to_dialog.size(), picture.c_str());
  PrintRow("left click to the dialog's first paint:", to_dialog);
  PrintRow("click on the picture to its preview:", to_preview);
  PrintRow("the two together:", whole);
  // Wall-clock figures grow with whatever else the machine runs; the program's CPU does not.
  PrintRow("its CPU for the dialog (1/100 s steps):", dialog_cpu);
  PrintRow("its CPU for the preview:", preview_cpu);
  std::printf("(load average now: %s)\n", LoadAverage().c_str());
  watch.SendDeleteWindow(main_window);
  for (int i = 0; i < 400 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
