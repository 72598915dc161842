// How soon vellumark shows its window: from the moment the process is started to the moment the
// X server shows the main window mapped, and then its first line of text painted. The program is
// started, looked at over a connection of our own, and closed, again and again.
//
//   app_startup_bench [--runs N] [--screen WIDTHxHEIGHT]
//
// Uses $DISPLAY, or starts a private Xvfb (of the given size, else 1280 × 1024) when DISPLAY is
// not set (the figures then do not include a window manager). The program runs at the scale
// factor of the environment (VELLUMARK_SCALE), and the banner is looked for where it stands at
// that factor.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Run {
  double mapped_ms = -1;
  double painted_ms = -1;
  double cpu_ms = -1;  // the program's own CPU time by its first paint
};

// One start: spawn, watch until the banner line has ink, close through WM_DELETE_WINDOW.
Run StartOnce(vellumark::bench::XWatch& watch, const char* program, double scale) {
  Run run;
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = -1;
  const auto start = Clock::now();
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return run;
  const auto deadline = start + std::chrono::seconds(20);
  unsigned long window = 0;
  while (Clock::now() < deadline) {
    if (!window) window = watch.FindViewableTopLevel("main");
    if (window && run.mapped_ms < 0) run.mapped_ms = Ms(Clock::now() - start);
    // The banner's cell: 10..400 across, 30..46 down in the client area at 96 dpi.
    auto at = [scale](int length) { return static_cast<int>(length * scale + 0.5); };
    if (window && watch.HasInk(window, at(10), at(30), at(390), at(16))) {
      run.painted_ms = Ms(Clock::now() - start);
      run.cpu_ms = vellumark::bench::CpuSecondsOf(pid) * 1000;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  if (window) watch.SendDeleteWindow(window);
  for (int i = 0; i < 1000 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return run;
}



}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string screen = "1280x1024";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (!std::strcmp(argv[i], "--screen") && i + 1 < argc) screen = argv[++i];
  }
  const char* scale_text = std::getenv("VELLUMARK_SCALE");
  const double scale = scale_text ? std::max(0.5, std::atof(scale_text)) : 1.0;
  if (!std::getenv("DISPLAY") && vellumark::bench::StartXvfb((screen + "x24").c_str()) < 0) {
    std::fprintf(stderr, "app_startup_bench: cannot start Xvfb\n");
    return 1;
  }
  vellumark::bench::XWatch watch;
  if (!watch.Ok()) {
    std::fprintf(stderr, "app_startup_bench: cannot open display %s\n", std::getenv("DISPLAY"));
    return 1;
  }
  const char* program = VELLUMARK_BINARY_DIR "/app/vellumark";
  StartOnce(watch, program, scale);  // the first start pays for cold caches; it is not counted
  std::vector<double> mapped, painted, cpu;
  for (int i = 0; i < runs; ++i) {
    const Run run = StartOnce(watch, program, scale);
    mapped.push_back(run.mapped_ms);
    painted.push_back(run.painted_ms);
    cpu.push_back(run.cpu_ms);
  }
  std::printf("vellumark start-up on %s, %d runs, scale %.2f\n", std::getenv("DISPLAY"), runs, scale);
  PrintRow("process start to window mapped:", mapped);
  PrintRow("process start to first paint:", painted);
  // Wall-clock figures grow with whatever else the machine runs; the program's CPU does not.
  PrintRow("its CPU time by then (1/100 s steps):", cpu);
  std::printf("(load average now: %s)\n", LoadAverage().c_str());
  return 0;
}
