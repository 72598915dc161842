// The capture window with the test-pattern driver: one grab of a 640 × 480 and a 1920 × 1080
// frame, straight from the frame buffer (what the frame callback sees) and through the
// clipboard (grab, copy as a 24-bit DIB, open the clipboard and lock the block); and a preview
// at 33 ms intervals for 5 seconds in a visible window, with the frames a second it reached and
// the process's CPU.
//
//   platform_capture_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/process_usage.h"
#include "platform/api.h"

namespace {

using Clock = std::chrono::steady_clock;

int frames_seen = 0;
LRESULT CountFrame(HWND, LPVIDEOHDR header) {
  benchmark::DoNotOptimize(header->lpData[0]);
  ++frames_seen;
  return TRUE;
}

// A hidden capture window connected to a test pattern of the given size.
HWND ConnectedWindow(int width, int height) {
  platform::capture::InstallCaptureDriver(0, platform::capture::MakeTestPatternDriver(width, height));
  HWND w = capCreateCaptureWindowA(nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  SendMessageA(w, WM_CAP_SET_CALLBACK_FRAME, 0, reinterpret_cast<LPARAM>(CountFrame));
  SendMessageA(w, WM_CAP_DRIVER_CONNECT, 0, 0);
  return w;
}

void GrabDirect(benchmark::State& state) {
  HWND w = ConnectedWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    if (!SendMessageA(w, WM_CAP_GRAB_FRAME, 0, 0)) state.SkipWithError("grab failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1) * 3);
  DestroyWindow(w);
}
BENCHMARK(GrabDirect)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void GrabThroughClipboard(benchmark::State& state) {
  HWND w = ConnectedWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    SendMessageA(w, WM_CAP_GRAB_FRAME, 0, 0);
    if (!SendMessageA(w, WM_CAP_EDIT_COPY, 0, 0)) state.SkipWithError("copy failed");
    OpenClipboard(nullptr);
    HANDLE block = GetClipboardData(CF_DIB);
    benchmark::DoNotOptimize(static_cast<BYTE*>(GlobalLock(block))[40]);
    GlobalUnlock(block);
    CloseClipboard();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1) * 3);
  DestroyWindow(w);
}
BENCHMARK(GrabThroughClipboard)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// A 640 × 480 preview drawn into a visible window every 33 ms for 5 seconds.
void Preview33ms(benchmark::State& state) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = "CaptureBenchHost";
  RegisterClassExA(&wc);
  for (auto _ : state) {
    HWND host = CreateWindowExA(0, "CaptureBenchHost", "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                660, 500, nullptr, nullptr, nullptr, nullptr);
    platform::capture::InstallCaptureDriver(0, platform::capture::MakeTestPatternDriver(640, 480));
    HWND w = capCreateCaptureWindowA(nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, host, 0);
    SendMessageA(w, WM_CAP_SET_CALLBACK_FRAME, 0, reinterpret_cast<LPARAM>(CountFrame));
    SendMessageA(w, WM_CAP_DRIVER_CONNECT, 0, 0);
    SendMessageA(w, WM_CAP_SET_PREVIEWRATE, 33, 0);
    frames_seen = 0;
    const double cpu_before = vellumark::bench::CpuSeconds();
    const auto start = Clock::now();
    SendMessageA(w, WM_CAP_SET_PREVIEW, TRUE, 0);
    const auto end = start + std::chrono::seconds(5);
    MSG msg;
    while (Clock::now() < end) {
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
      } else {
        Sleep(1);
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = vellumark::bench::CpuSeconds() - cpu_before;
    state.counters["frames_per_second"] = frames_seen / seconds;
    state.counters["cpu_percent"] = 100 * cpu / seconds;
    DestroyWindow(host);
  }
}
BENCHMARK(Preview33ms)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
