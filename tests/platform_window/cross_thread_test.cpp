// Windows on several threads: a window's messages are handled only on its own thread, sends
// across threads wait for the answer (and never deadlock), sent messages come before posted
// ones, posting is safe from anywhere, and a thread's end destroys its windows.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/testing/testing.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_query.h"
#include "window_test_support.h"

namespace {

using namespace window_test;

class CrossThread : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

// Waits until a message sent from another thread waits in the queue of `thread_id`, however
// long the sender takes to get there.
void WaitUntilASendWaits(DWORD thread_id) {
  const std::shared_ptr<platform::window::MessageQueue> queue =
      platform::window::QueueOfThread(thread_id);
  ASSERT_TRUE(queue);
  for (;;) {
    {
      std::lock_guard lock(queue->mutex);
      if (!queue->sent.empty()) return;
    }
    Sleep(1);
  }
}

// Makes a window on its own thread, runs a GetMessage loop until WM_QUIT, then ends (taking
// the window with it).
class LoopThread {
 public:
  LoopThread()
      : thread_([this] {
          window_ = MakeTopLevel({0, 0, 100, 100}, WS_POPUP);
          ready_ = true;
          MSG msg;
          while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
          }
        }) {
    while (!ready_) Sleep(1);
  }
  ~LoopThread() { Stop(); }
  void Stop() {
    if (!stopped_) PostThreadMessageA(thread_.id(), WM_QUIT, 0, 0);
    stopped_ = true;
    thread_.Join();
  }
  HWND window() const { return window_; }
  DWORD thread_id() const { return thread_.id(); }

 private:
  std::atomic<bool> ready_{false};
  bool stopped_ = false;
  HWND window_ = nullptr;
  WindowThread thread_;
};

TEST_F(CrossThread, SendWaitsForTheOwnerThreadAndReturnsItsAnswer) {
  SetHandler([](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER + 5) return static_cast<LRESULT>(wparam * 2);
    return std::nullopt;
  });
  LoopThread loop;
  EXPECT_EQ(SendMessageA(loop.window(), WM_USER + 5, 21, 0), 42);
  for (const auto& e : Log().All()) {
    EXPECT_EQ(e.thread, loop.thread_id()) << "message " << e.message << " ran off its thread";
  }
  EXPECT_EQ(GetWindowThreadProcessId(loop.window(), nullptr), loop.thread_id());
  // Moving another thread's window waits for that thread's WM_WINDOWPOSCHANGED handling.
  SetWindowPos(loop.window(), nullptr, 5, 5, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Log().Of(loop.window(), WM_SIZE).back().lparam, MAKELPARAM(50, 50));
}

TEST_F(CrossThread, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  // Each window, asked WM_USER, asks the other thread's window WM_USER + 1 before answering;
  // both threads start at once, so each is blocked in a send when the other's arrives.
  std::atomic<HWND> windows[2] = {nullptr, nullptr};
  SetHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER) {
      HWND other = hwnd == windows[0] ? windows[1].load() : windows[0].load();
      return SendMessageA(other, WM_USER + 1, 0, 0) + 1;
    }
    if (message == WM_USER + 1) return 10;
    return std::nullopt;
  });
  std::atomic<int> ready{0};
  LRESULT answers[2] = {0, 0};
  auto body = [&](int i) {
    return [&, i] {
      windows[i] = MakeTopLevel({0, 0, 10, 10}, WS_POPUP);
      ++ready;
      while (ready < 2) Sleep(0);
      for (int round = 0; round < 50; ++round) answers[i] += SendMessageA(windows[i], WM_USER, 0, 0);
      ++ready;
      // Keep answering the other thread until it is done too.
      MSG msg;
      while (ready < 4) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(0);
      }
    };
  };
  {
    WindowThread a(body(0));
    WindowThread b(body(1));
  }
  EXPECT_EQ(answers[0], 50 * 11);
  EXPECT_EQ(answers[1], 50 * 11);
  EXPECT_FALSE(IsWindow(windows[0]));
  EXPECT_FALSE(IsWindow(windows[1]));
}

TEST_F(CrossThread, CrossingSendsAreAnsweredByBothThreadsAtOnce) {
  // Direct deadlock check: thread A sends to B's window while B sends to A's window.
  LoopThread a_side;
  std::atomic<HWND> b_window{nullptr};
  std::atomic<bool> go{false};
  std::atomic<bool> a_done{false};
  LRESULT from_a = 0, from_b = 0;
  SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER + 9) return 9;
    return std::nullopt;
  });
  WindowThread b([&] {
    b_window = MakeTopLevel({0, 0, 10, 10}, WS_POPUP);
    while (!go) Sleep(0);
    from_b = SendMessageA(a_side.window(), WM_USER + 9, 0, 0);
    // Stay to answer A, whose send may still be on its way.
    MSG msg;
    while (!a_done) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(0);
    }
  });
  while (!b_window) Sleep(1);
  // The A side sends from its own thread, through a task that runs there.
  platform::window::PostTask(a_side.window(), [&] {
    go = true;
    from_a = SendMessageA(b_window, WM_USER + 9, 0, 0);
    a_done = true;
  });
  b.Join();
  EXPECT_EQ(from_a, 9);
  EXPECT_EQ(from_b, 9);
}

TEST_F(CrossThread, SentMessagesComeBeforePostedOnes) {
  HWND w = MakeTopLevel({0, 0, 10, 10}, WS_POPUP);
  ScopedWindow owner(w);
  PostMessageA(w, WM_USER + 1, 0, 0);
  PostMessageA(w, WM_USER + 2, 0, 0);
  std::thread sender([&] { SendMessageA(w, WM_USER + 3, 0, 0); });
  WaitUntilASendWaits(GetCurrentThreadId());
  MSG msg;
  while (Log().Of(w, WM_USER + 2).empty()) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  sender.join();
  EXPECT_EQ(Log().Sequence({WM_USER + 1, WM_USER + 2, WM_USER + 3}),
            (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
}

TEST_F(CrossThread, PostingFromManyThreadsDeliversEverythingInEachThreadsOrder) {
  LoopThread loop;
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(PostMessageA(loop.window(), WM_USER + 20, t, i));
    });
  }
  for (auto& p : posters) p.join();
  // A send queues behind nothing, so wait for the posts with a final posted marker.
  PostMessageA(loop.window(), WM_USER + 21, 0, 0);
  while (Log().Of(WM_USER + 21).empty()) Sleep(1);
  const auto received = Log().Of(WM_USER + 20);
  ASSERT_EQ(received.size(), static_cast<std::size_t>(kThreads * kEach));
  std::vector<LPARAM> next(kThreads, 0);
  for (const auto& e : received) {
    EXPECT_EQ(e.lparam, next[e.wparam]++);
    EXPECT_EQ(e.thread, loop.thread_id());
  }
}

TEST_F(CrossThread, AThreadsEndDestroysItsWindowsOnThatThread) {
  HWND top = nullptr, child = nullptr;
  DWORD thread_id = 0;
  {
    WindowThread thread([&] {
      top = MakeTopLevel({0, 0, 100, 100});
      child = MakeChild(top, {0, 0, 10, 10}, 1);
      thread_id = GetCurrentThreadId();
      // The thread returns without destroying anything.
    });
    thread.Join();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
  }
  auto destroyed = Log().Of(WM_DESTROY);
  ASSERT_EQ(destroyed.size(), 2u);
  for (const auto& e : destroyed) EXPECT_EQ(e.thread, thread_id);
  EXPECT_FALSE(PostMessageA(top, WM_USER, 0, 0));
  EXPECT_EQ(SendMessageA(top, WM_USER, 0, 0), 0);

  // A plain std::thread gets the same treatment from the thread-exit hook.
  HWND other = nullptr;
  std::thread plain([&] { other = MakeTopLevel({0, 0, 10, 10}, WS_POPUP); });
  plain.join();
  EXPECT_FALSE(IsWindow(other));
}

TEST_F(CrossThread, ASenderIsReleasedWhenTheTargetThreadEnds) {
  // The target never pumps and then ends: the sender gets 0 instead of waiting for ever.
  std::atomic<HWND> target{nullptr};
  std::atomic<bool> release{false};
  WindowThread silent([&] {
    target = MakeTopLevel({0, 0, 10, 10}, WS_POPUP);
    while (!release) Sleep(1);
  });
  while (!target) Sleep(1);
  std::atomic<bool> returned{false};
  LRESULT result = -1;
  std::thread sender([&] {
    result = SendMessageA(target, WM_USER + 5, 0, 0);
    returned = true;
  });
  WaitUntilASendWaits(GetWindowThreadProcessId(target, nullptr));
  EXPECT_FALSE(returned);
  release = true;
  silent.Join();
  sender.join();
  EXPECT_EQ(result, 0);
}

TEST_F(CrossThread, DestroyingAnotherThreadsWindowFails) {
  LoopThread loop;
  EXPECT_FALSE(DestroyWindow(loop.window()));
  EXPECT_TRUE(IsWindow(loop.window()));
  // Asking the owner to close it works: the default WM_CLOSE handling destroys it there.
  SendMessageA(loop.window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(loop.window()));
}

TEST_F(CrossThread, WaitForThreadIdleSeesAPollingThreadCatchUp) {
  // The floating window's loop: peek, dispatch, sleep a few milliseconds.
  std::atomic<bool> stop{false};
  std::atomic<HWND> window{nullptr};
  WindowThread poller([&] {
    window = MakeTopLevel({0, 0, 10, 10}, WS_POPUP);
    MSG msg;
    while (!stop) {
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(3);
    }
  });
  while (!window) Sleep(1);
  for (int i = 0; i < 20; ++i) PostMessageA(window, WM_USER + 30, i, 0);
  EXPECT_TRUE(platform::testing::WaitForThreadIdle(poller.id()));
  EXPECT_EQ(Log().Of(WM_USER + 30).size(), 20u);
  stop = true;
}

TEST_F(CrossThread, WhatOneThreadDrawsAnotherReadsBackWithBitBlt) {
  LoopThread loop;
  // The window's own thread paints a red square into its window.
  platform::window::SendTask(loop.window(), [&] {
    HDC dc = GetDC(loop.window());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT square{10, 10, 30, 30};
    FillRect(dc, &square, red);
    ReleaseDC(loop.window(), dc);
    DeleteObject(red);
    return LRESULT{0};
  });
  // This thread draws a blue bar on the same window's context.
  HDC dc = GetDC(loop.window());
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const RECT bar{0, 50, 100, 60};
  FillRect(dc, &bar, blue);
  DeleteObject(blue);
  // And reads both back through BitBlt into a DIB section.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 100;
  info.bmiHeader.biHeight = -100;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  ASSERT_TRUE(BitBlt(memory, 0, 0, 100, 100, dc, 0, 0, SRCCOPY));
  const auto* pixel = static_cast<const std::uint32_t*>(bits);
  EXPECT_EQ(pixel[20 * 100 + 20], 0x00FF0000u) << "red as blue, green, red, 0";
  EXPECT_EQ(pixel[55 * 100 + 5], 0x000000FFu);
  EXPECT_EQ(pixel[5 * 100 + 5], 0x00FFFFFFu);
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(loop.window(), dc);
}

TEST_F(CrossThread, ExposuresFromAnotherThreadAreErasedOnTheWindowsThreadBeforeItPaints) {
  // The window draws through GetDC, then lets the default procedure BeginPaint.
  const RECT mark{10, 10, 30, 30};
  SetHandler([mark](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    HDC dc = GetDC(hwnd);
    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hwnd, dc);
    return DefWindowProcA(hwnd, message, 0, 0);
  });
  LoopThread loop;
  const auto mark_drawn = [&] {
    const auto pixels = platform::testing::ReadWindowPixels(loop.window());
    return pixels.At(20, 20) == 0u && pixels.At(50, 50) == 0x00FFFFFFu;
  };
  // Shown from here (as the platform does, the show waits for the owner's erase), then
  // uncovered on the display, as the display thread reports it.
  const std::function<void()> exposures[] = {
      [&] { ShowWindow(loop.window(), SW_SHOWNA); },
      [&] { platform::window::ExposeNative(loop.window(), RECT{0, 0, 100, 100}); },
  };
  for (const auto& expose : exposures) {
    Log().Clear();
    expose();
    ASSERT_TRUE(platform::testing::WaitForThreadIdle(loop.thread_id()));
    const auto erases = Log().Of(loop.window(), WM_ERASEBKGND);
    ASSERT_EQ(erases.size(), 1u);
    EXPECT_EQ(erases[0].thread, loop.thread_id());
    EXPECT_EQ(Log().Sequence({WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
    EXPECT_TRUE(mark_drawn());
  }
}

}  // namespace
