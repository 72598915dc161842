// Drawing from several threads: what one thread draws on a window's context another thread
// reads back with BitBlt, each drawing call is whole (never half seen), and text and objects
// work from any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "gdi_test_support.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/window_dc.h"

namespace {

using gdi_test::DibCanvas;

HWND FakeWindow() { return reinterpret_cast<HWND>(std::uintptr_t{0x2000}); }

TEST(CrossThread, ReaderSeesWholeFillsAndTheLastOne) {
  auto surface = std::make_shared<platform::Surface>(64, 48);
  constexpr int kRounds = 400;
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};

  std::thread drawer([&] {
    HDC dc = platform::gdi::CreateWindowDC(FakeWindow(), surface, {8, 8}, {8, 8, 56, 40});
    HBRUSH brushes[2] = {CreateSolidBrush(RGB(255, 0, 0)), CreateSolidBrush(RGB(0, 0, 255))};
    const RECT r{0, 0, 48, 32};
    // Keep drawing until the reader has read a good many times, so that the two overlap.
    for (int i = 0; i < kRounds || reads < 100; ++i) FillRect(dc, &r, brushes[i % 2]);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    done = true;
    platform::gdi::ReleaseWindowDC(dc);
    DeleteObject(brushes[0]);
    DeleteObject(brushes[1]);
  });

  HDC window = platform::gdi::CreateWindowDC(FakeWindow(), surface, {8, 8}, {8, 8, 56, 40});
  DibCanvas copy(48, 32);
  int torn = 0;
  bool finished = false;
  while (!finished) {
    finished = done.load();
    ASSERT_TRUE(BitBlt(copy.dc(), 0, 0, 48, 32, window, 0, 0, SRCCOPY));
    ++reads;
    for (int i = 1; i < 48 * 32; ++i) torn += copy.bits()[i] != copy.bits()[0];
  }
  drawer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(copy.At(0, 0), gdi_test::kBlack);
  EXPECT_EQ(copy.At(47, 31), gdi_test::kBlack);
  platform::gdi::ReleaseWindowDC(window);
}

// Every thread lays out and renders the same text in several scripts with shared fonts into
// its own bitmap, all at once from a cold start of that font's layouts; all must match the
// picture one thread alone draws afterwards.
TEST(CrossThread, TextRendersTheSameOnEveryThread) {
  const char* text = "Vellumark \xC3\xA9t\xC3\xA9 照片 صورة फ़ोटो Москва 0123";
  auto render = [&](std::vector<std::uint32_t>& out) {
    DibCanvas canvas(320, 24);
    HFONT font = CreateFontA(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    for (int i = 0; i < 20; ++i) {
      TextOutA(canvas.dc(), 2, 2, text, static_cast<int>(std::strlen(text)));
      RECT r{0, 0, 320, 24};
      DrawTextA(canvas.dc(), text, -1, &r, DT_RIGHT | DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS);
    }
    out.assign(canvas.bits(), canvas.bits() + 320 * 24);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
  };
  std::vector<std::vector<std::uint32_t>> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) threads.emplace_back([&render, &result] { render(result); });
  for (auto& t : threads) t.join();
  std::vector<std::uint32_t> reference;
  render(reference);
  for (const auto& result : results) EXPECT_EQ(result, reference);
}

// Objects made, selected and deleted on many threads at once stay consistent.
TEST(CrossThread, ObjectsComeAndGoOnManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 200; ++i) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(RGB(t, i % 256, 0));
        const RECT r{0, 0, 8, 8};
        FillRect(dc, &r, brush);
        if (GetPixel(dc, 7, 7) != RGB(t, i % 256, 0)) ++failures;
        SelectObject(dc, old);
        if (!DeleteObject(brush) || !DeleteObject(bitmap) || !DeleteDC(dc)) ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
