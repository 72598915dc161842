// One idle floating window showing a 460 × 460 picture: the loop repaints it on every pass
// (about every 3 ms), so this measures what that costs. Prints the process's CPU over the run,
// the loop's pass rate, the time of one Paint, and under X11 the presents that reached the server
// (and the server's own CPU when the benchmark started it).
//
//   floatwindow_idle_bench [--x11] [--seconds N]
//
// Headless by default. With --x11 it uses $DISPLAY, or starts a private Xvfb when DISPLAY is not
// set.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "floatwindow/float_window.h"
#include "bench/support/process_usage.h"
#include "platform/backend/x11_backend.h"

namespace {

using vellumark::bench::CpuSeconds;
using vellumark::bench::CpuSecondsOf;
using vellumark::bench::StartXvfb;

using Clock = std::chrono::steady_clock;
constexpr int kSide = 460;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// How long the loop's 3 ms sleep really takes here: the loop makes at most one pass per sleep.
double MeanSleepMs() {
  const auto start = Clock::now();
  for (int i = 0; i < 200; ++i) Sleep(3);
  return Seconds(Clock::now() - start) * 1000 / 200;
}

}  // namespace

int main(int argc, char** argv) {
  bool x11 = false;
  double seconds = 5;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--x11")) x11 = true;
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
  }
  pid_t server = -1;
  if (x11) {
    if (!std::getenv("DISPLAY")) server = StartXvfb();
    std::string display, problem;
    if (!platform::StartX11Backend(&display, &problem)) {
      std::fprintf(stderr, "floatwindow_idle_bench: %s %s\n", problem.c_str(), display.c_str());
      return 1;
    }
  }

  // The window, sized so that its client area is exactly the picture.
  vellumark::FloatWindow window;
  DWORD thread_id = 0;
  HANDLE thread = CreateThread(nullptr, 0, vellumark::FloatWindowThread, &window, 0, &thread_id);
  while (!window.hwnd.load()) Sleep(1);
  RECT outer{}, inner{};
  GetWindowRect(window.hwnd, &outer);
  GetClientRect(window.hwnd, &inner);
  window.Move(100, 100, kSide + (outer.right - outer.left) - inner.right,
              kSide + (outer.bottom - outer.top) - inner.bottom);
  std::vector<BYTE> rgb(static_cast<std::size_t>(kSide) * kSide * 3);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      BYTE* p = &rgb[(static_cast<std::size_t>(y) * kSide + x) * 3];
      p[0] = static_cast<BYTE>(x / 2);
      p[1] = static_cast<BYTE>(y / 2);
      p[2] = static_cast<BYTE>((x + y) / 4);
    }
  }
  const auto draw_start = Clock::now();
  window.DrawPixels(rgb.data(), kSide, kSide, 2);
  const double draw_ms = Seconds(Clock::now() - draw_start) * 1000;
  const RECT picture = window.Take().picture_rect;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // on the screen, settled

  const double cpu_before = CpuSeconds();
  const double server_before = server > 0 ? CpuSecondsOf(server) : 0;
  const std::uint64_t presents_before = platform::X11PresentCount();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double elapsed = Seconds(Clock::now() - start);
  const double cpu = CpuSeconds() - cpu_before;
  const std::uint64_t presents = platform::X11PresentCount() - presents_before;
  const double server_cpu = server > 0 ? CpuSecondsOf(server) - server_before : 0;

  // One Paint on its own, timed from here (the lock makes it safe beside the loop's).
  std::vector<double> paint_us;
  for (int i = 0; i < 500; ++i) {
    const auto t = Clock::now();
    window.Paint();
    paint_us.push_back(Seconds(Clock::now() - t) * 1e6);
  }
  std::sort(paint_us.begin(), paint_us.end());
  const double sleep_ms = MeanSleepMs();

  std::printf("floating window, %d x %d picture, idle for %.2f s (%s)\n",
              static_cast<int>(picture.right), static_cast<int>(picture.bottom), elapsed,
              x11 ? "x11" : "headless");
  std::printf("DrawPixels of the picture:   %.1f ms\n", draw_ms);
  std::printf("one Paint (median, p90):     %.1f us, %.1f us\n", paint_us[paint_us.size() / 2],
              paint_us[paint_us.size() * 9 / 10]);
  std::printf("loop passes (at most):       %.0f/s (Sleep(3) takes %.2f ms)\n", 1000 / sleep_ms,
              sleep_ms);
  std::printf("process CPU:                 %.3f s (%.1f%% of one core)\n", cpu,
              100 * cpu / elapsed);
  if (x11) {
    std::printf("presents:                    %llu (%.1f/s)\n",
                static_cast<unsigned long long>(presents), presents / elapsed);
  }
  if (server > 0) {
    std::printf("X server CPU:                %.3f s (%.1f%% of one core)\n", server_cpu,
                100 * server_cpu / elapsed);
  }
  window.Stop();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  std::fflush(stdout);
  _exit(0);  // the display thread and a private server end with the process
}
