// The capture source on a 1920 × 1080 24-bit frame: DibToInterleavedRGB, DibToPlanarRGB and the
// gray step against a plain copy of the same bytes (the floor), and whole grabs (GrabRGB,
// GrabGray) from the test-pattern driver; then a steady stream of 100 grabs with every
// allocation after the first counted (operator new and malloc), which must come to 0.
//
//   capture_bench [Google Benchmark flags]
//
// The counting replaces malloc, so the benchmark is built only without sanitizers.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "capture/dib_rows.h"
#include "capture/dib_to_rgb.h"
#include "capture/vfw_capture.h"

// Every allocation of the process is counted, so that the steady stream shows what it costs:
// malloc and its kin go through glibc's own entry points, and operator new (frame) ends in
// malloc (rgb) as well.
namespace {
std::atomic<long> allocations{0};
}  // namespace

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* malloc(std::size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
  ++allocations;
  return __libc_realloc(p, size);
}

namespace {

constexpr LONG kWidth = 1920;
constexpr LONG kHeight = 1080;

// A 24-bit DIB of the frame size with varied bytes.
std::vector<BYTE> Frame() {
  const std::size_t stride = (kWidth * 3 + 3) & ~3;
  std::vector<BYTE> dib(40 + stride * kHeight);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = kWidth;
  h.biHeight = kHeight;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::memcpy(dib.data(), &h, sizeof(h));
  for (std::size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<BYTE>(i * 7 + i / 5000);
  return dib;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 3);
}

void PlainCopy(benchmark::State& state) {
  const std::vector<BYTE> dib = Frame();
  std::vector<BYTE> out(kWidth * kHeight * 3);
  for (auto _ : state) {
    std::memcpy(out.data(), dib.data() + 40, out.size());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMicrosecond);

void Interleaved(benchmark::State& state) {
  const std::vector<BYTE> dib = Frame();
  std::vector<BYTE> out(kWidth * kHeight * 3);
  for (auto _ : state) {
    vellumark::DibToInterleavedRGB(dib.data(), kWidth, kHeight, 24, 0, 40, out.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(Interleaved)->Unit(benchmark::kMicrosecond);

void Planar(benchmark::State& state) {
  const std::vector<BYTE> dib = Frame();
  std::vector<BYTE> out(kWidth * kHeight * 3);
  for (auto _ : state) {
    vellumark::DibToPlanarRGB(dib.data(), kWidth, kHeight, 24, 0, 40, out.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(Planar)->Unit(benchmark::kMicrosecond);

// GrabGray's own step after the grab: interleaved RGB, then gray in place.
void InterleavedThenGray(benchmark::State& state) {
  const std::vector<BYTE> dib = Frame();
  std::vector<BYTE> out(kWidth * kHeight * 3);
  for (auto _ : state) {
    vellumark::DibToInterleavedRGB(dib.data(), kWidth, kHeight, 24, 0, 40, out.data());
    vellumark::RgbToGray(out.data(), out.data(), static_cast<std::size_t>(kWidth) * kHeight);
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(InterleavedThenGray)->Unit(benchmark::kMicrosecond);

// An object connected to a test pattern of the frame size.
void Connect(vellumark::CVFWCapture& capture) {
  platform::capture::InstallCaptureDriver(0, platform::capture::MakeTestPatternDriver(kWidth, kHeight));
  capture.Init();
}

// Whole grabs: the driver draws its frame, the frame callback copies it, the converter runs.
void WholeGrab(benchmark::State& state) {
  vellumark::CVFWCapture capture;
  Connect(capture);
  const bool gray = state.range(0) != 0;
  for (auto _ : state) {
    int h = 0, w = 0;
    const BYTE* image = gray ? capture.GrabGray(&h, &w) : capture.GrabRGB(&h, &w, 0);
    if (!image) state.SkipWithError("grab failed");
    benchmark::DoNotOptimize(image);
  }
  SetBytes(state);
  state.SetLabel(gray ? "GrabGray" : "GrabRGB");
}
BENCHMARK(WholeGrab)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100 grabs in a row: the allocations after the first one, which must be none.
void SteadyStream(benchmark::State& state) {
  vellumark::CVFWCapture capture;
  Connect(capture);
  for (auto _ : state) {
    int h = 0, w = 0;
    long first = 0;
    for (int i = 0; i < 100; ++i) {
      if (i == 1) first = allocations.load();
      if (!capture.GrabGray(&h, &w)) state.SkipWithError("grab failed");
    }
    const long after_first = allocations.load() - first;
    state.counters["allocations_after_first_grab"] = static_cast<double>(after_first);
    if (after_first != 0) state.SkipWithError("grabs after the first allocated");
  }
}
BENCHMARK(SteadyStream)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
