// Drawing costs: BitBlt of a 1000 × 1000 window surface against a plain memcpy of the same
// 4 MB (the floor), StretchBlt to half size, TextOutA of a 60-character line, and the per-call
// cost of SetPixel that pixel-by-pixel pictures pay.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/window_dc.h"

namespace {

constexpr int kSide = 1000;

// A memory context with a top-down DIB section of the given size.
struct Dib {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Dib(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::memset(bits, 0x5A, static_cast<std::size_t>(width) * height * 4);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~Dib() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// A window context on a 1000 × 1000 surface, as GetDC of a top-level window gives.
struct Window {
  std::shared_ptr<platform::Surface> surface = std::make_shared<platform::Surface>(kSide, kSide);
  HDC dc = platform::gdi::CreateWindowDC(reinterpret_cast<HWND>(std::uintptr_t{1}), surface,
                                         {0, 0}, {0, 0, kSide, kSide});
  ~Window() { platform::gdi::ReleaseWindowDC(dc); }
};

void BM_Memcpy4MB(benchmark::State& state) {
  std::vector<std::uint32_t> from(kSide * kSide, 0x5A5A5A), to(kSide * kSide);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_Memcpy4MB);

void BM_BitBltWindowToMemory(benchmark::State& state) {
  Window window;
  Dib memory(kSide, kSide);
  for (auto _ : state) BitBlt(memory.dc, 0, 0, kSide, kSide, window.dc, 0, 0, SRCCOPY);
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_BitBltWindowToMemory);

void BM_BitBltMemoryToWindow(benchmark::State& state) {
  Window window;
  Dib memory(kSide, kSide);
  for (auto _ : state) BitBlt(window.dc, 0, 0, kSide, kSide, memory.dc, 0, 0, SRCCOPY);
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_BitBltMemoryToWindow);

void BM_StretchBltHalf(benchmark::State& state) {
  Dib source(kSide, kSide);
  Dib half(kSide / 2, kSide / 2);
  SetStretchBltMode(half.dc, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StretchBlt(half.dc, 0, 0, kSide / 2, kSide / 2, source.dc, 0, 0, kSide, kSide, SRCCOPY);
  }
}
BENCHMARK(BM_StretchBltHalf)->Arg(COLORONCOLOR)->Arg(HALFTONE)->ArgName("mode");

void BM_TextOut60(benchmark::State& state) {
  Dib canvas(600, 30);
  SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
  const char* line = "The quick brown fox jumps over the lazy dog, 0123456789 ok!!";
  const int length = static_cast<int>(std::strlen(line));
  TextOutA(canvas.dc, 0, 0, line, length);  // glyphs cached before timing
  for (auto _ : state) TextOutA(canvas.dc, 0, 0, line, length);
  state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_TextOut60);

void BM_SetPixel(benchmark::State& state) {
  Dib canvas(100, 100);
  int i = 0;
  for (auto _ : state) {
    SetPixel(canvas.dc, i % 100, (i / 100) % 100, RGB(1, 2, 3));
    ++i;
  }
}
BENCHMARK(BM_SetPixel);

}  // namespace
