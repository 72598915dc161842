// Timers: WM_TIMER when due, repeated at the interval, through a timer procedure when one is
// given, and never after KillTimer or the window's end.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/testing/testing.h"
#include "window_test_support.h"

namespace {

using namespace window_test;

// The tests set short timers and watch the thread's queue, either blocking in GetMessageA until
// one is due or sleeping past the due time and peeking for WM_TIMER. A timer without a procedure
// ends up in the window's log when dispatched; one with a procedure reports through the globals
// below.
class Timers : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

// A timer procedure gets no user pointer, so its results go into globals; a test must zero the
// count before use.
int timer_proc_calls = 0;
UINT_PTR timer_proc_id = 0;
void CALLBACK CountingTimerProc(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) ++timer_proc_calls;
  timer_proc_id = id;
}

TEST_F(Timers, TimerFiresRepeatedlyUntilKilled) {
  ScopedWindow w(MakeTopLevel({0, 0, 100, 100}));
  platform::testing::PumpMessages();
  EXPECT_EQ(SetTimer(w, 1001, 10, nullptr), 1001u);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "not yet due";
  int fired = 0;
  const auto start = std::chrono::steady_clock::now();
  while (fired < 3) {
    ASSERT_NE(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    if (msg.message == WM_TIMER) {
      EXPECT_EQ(msg.hwnd, w.get());
      EXPECT_EQ(msg.wParam, 1001u);
      ++fired;
    }
    DispatchMessageA(&msg);
  }
  // Three intervals of 10 ms make about 30 ms; the lower bound of 25 leaves slack for the clock
  // starting after SetTimer.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
  EXPECT_EQ(Log().Of(w, WM_TIMER).size(), 3u);
  EXPECT_TRUE(KillTimer(w, 1001));
  EXPECT_FALSE(KillTimer(w, 1001));
  Sleep(20);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(Timers, TimerProcedureIsCalledByDispatch) {
  timer_proc_calls = 0;
  // Without a window the identifier passed in is ignored and a new one is returned, which
  // KillTimer needs later.
  const UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimerProc);
  ASSERT_NE(id, 0u);
  MSG msg;
  ASSERT_NE(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.hwnd, nullptr);
  DispatchMessageA(&msg);
  EXPECT_EQ(timer_proc_calls, 1);
  EXPECT_EQ(timer_proc_id, id);
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Timers, SettingAgainRestartsAndDestroyingTheWindowEndsIt) {
  HWND w = MakeTopLevel({0, 0, 100, 100});
  platform::testing::PumpMessages();
  SetTimer(w, 5, 10, nullptr);
  SetTimer(w, 5, 10000, nullptr);  // replaces the first: not due for a long time
  // Longer than two of the first timer's intervals, so a surviving 10 ms timer would show up in
  // the peek.
  Sleep(25);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  SetTimer(w, 6, 10, nullptr);
  // The timer is set but not yet due here; the sleep below lets its time pass with the window
  // gone.
  DestroyWindow(w);
  Sleep(25);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_FALSE(KillTimer(w, 6));
}

}  // namespace
