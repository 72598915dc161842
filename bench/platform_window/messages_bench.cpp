// Message throughput of the window layer: posting and taking messages on one thread, and the
// round trip of a message sent to a window of another thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/api.h"

namespace {

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER) return static_cast<LRESULT>(wparam) + 1;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void RegisterBenchClass() {
  static const bool done = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "BenchWindow";
    return RegisterClassExA(&wc) != 0;
  }();
  (void)done;
}

HWND MakeWindow() {
  RegisterBenchClass();
  return CreateWindowExA(0, "BenchWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

// 100 000 messages posted to a window, then taken and dispatched, on one thread.
void BM_PostAndReceive100k(benchmark::State& state) {
  HWND w = MakeWindow();
  constexpr int kMessages = 100000;
  MSG msg;
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) PostMessageA(w, WM_USER, static_cast<WPARAM>(i), 0);
    int taken = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&msg);
      ++taken;
    }
    if (taken != kMessages) state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  DestroyWindow(w);
}
BENCHMARK(BM_PostAndReceive100k)->Unit(benchmark::kMillisecond);

// SendMessageA to a window whose thread waits in GetMessageA: one full round trip each.
void BM_CrossThreadSendRoundTrip(benchmark::State& state) {
  std::atomic<HWND> window{nullptr};
  std::thread owner([&] {
    window = MakeWindow();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  });
  while (!window) std::this_thread::yield();
  WPARAM i = 0;
  for (auto _ : state) {
    if (SendMessageA(window, WM_USER, i, 0) != static_cast<LRESULT>(i + 1)) {
      state.SkipWithError("wrong answer");
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  DWORD thread = GetWindowThreadProcessId(window, nullptr);
  PostThreadMessageA(thread, WM_QUIT, 0, 0);
  owner.join();
}
BENCHMARK(BM_CrossThreadSendRoundTrip)->UseRealTime();

// The same-thread send, for comparison: a direct procedure call behind a tree lookup.
void BM_SameThreadSend(benchmark::State& state) {
  HWND w = MakeWindow();
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(w, WM_USER, i++, 0));
  DestroyWindow(w);
}
BENCHMARK(BM_SameThreadSend);

}  // namespace
