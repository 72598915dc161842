// A window repainted every 3 ms for 5 seconds on the x11 backend: how many presents reach the X
// server per second, and how much CPU the whole process spends doing it (and the X server, when
// the benchmark started its own).
//
//   platform_x11_bench [--seconds N] [--size WxH] [--interval-ms N]
//
// Uses $DISPLAY, or starts a private Xvfb when DISPLAY is not set. VELLUMARK_X11_NO_SHM=1 makes
// the backend present with XPutImage instead of shared memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/api.h"
#include "bench/support/process_usage.h"
#include "platform/backend/x11_backend.h"

namespace {

using vellumark::bench::CpuSeconds;
using vellumark::bench::CpuSecondsOf;
using vellumark::bench::StartXvfb;

using Clock = std::chrono::steady_clock;

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  int width = 640, height = 480, interval_ms = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    if (!std::strcmp(argv[i], "--interval-ms")) interval_ms = std::atoi(argv[i + 1]);
  }
  pid_t server = -1;
  if (!std::getenv("DISPLAY")) server = StartXvfb();
  std::string display;
  if (!platform::StartX11Backend(&display)) {
    std::fprintf(stderr, "platform_x11_bench: cannot open display %s\n", display.c_str());
    return 1;
  }

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "RepaintBench";
  RegisterClassExA(&wc);
  HWND hwnd = CreateWindowExA(0, "RepaintBench", "repaint bench", WS_POPUP | WS_CAPTION, 40, 40,
                              width, height, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  // Until the window is on the screen, presents wait for it.
  const auto shown_by = Clock::now() + std::chrono::seconds(5);
  while (platform::X11PresentCount() == 0 && Clock::now() < shown_by) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  const double cpu_before = CpuSeconds();
  const double server_before = server > 0 ? CpuSecondsOf(server) : 0;
  const std::uint64_t presents_before = platform::X11PresentCount();
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(seconds));
  auto next = start;
  long repaints = 0;
  RECT client;
  GetClientRect(hwnd, &client);
  while (Clock::now() < end) {
    HDC dc = GetDC(hwnd);
    const int shade = static_cast<int>(repaints % 256);
    HBRUSH fill = CreateSolidBrush(RGB(shade, 255 - shade, 128));
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    const int x = static_cast<int>(repaints * 3 % std::max<LONG>(client.right - 40, 1));
    RECT box{x, 20, x + 40, 60};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hwnd, dc);
    ++repaints;
    Pump();
    next += std::chrono::milliseconds(interval_ms);
    std::this_thread::sleep_until(next);
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds() - cpu_before;
  const std::uint64_t presents = platform::X11PresentCount() - presents_before;

  std::printf("window %dx%d repainted every %d ms for %.2f s (%s)\n", width, height, interval_ms,
              elapsed, std::getenv("VELLUMARK_X11_NO_SHM") ? "XPutImage" : "MIT-SHM if offered");
  std::printf("repaints:         %ld (%.0f/s)\n", repaints, repaints / elapsed);
  std::printf("presents:         %llu (%.1f/s)\n", static_cast<unsigned long long>(presents),
              presents / elapsed);
  std::printf("process CPU:      %.3f s (%.1f%% of one core)\n", cpu, 100 * cpu / elapsed);
  if (server > 0) {
    const double server_cpu = CpuSecondsOf(server) - server_before;
    std::printf("X server CPU:     %.3f s (%.1f%% of one core)\n", server_cpu,
                100 * server_cpu / elapsed);
  }
  DestroyWindow(hwnd);
  std::fflush(stdout);
  // Exit handlers would wait for nothing useful; the display thread and a private server end
  // with the process.
  _exit(0);
}
