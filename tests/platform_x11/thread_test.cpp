// Windows of two threads shown side by side: each paints, each gets its own input on its own
// thread.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/platform_x11/x11_test_support.h"

namespace vellumark::x11test {
namespace {

using ThreadTest = X11Test;

// Shared between the test's thread and the worker thread, which gets a pointer to it. The handle
// and the id are atomic because one thread writes them while the other may be reading.
struct Worker {
  Look look{RGB(30, 200, 200), {10, 10, 30, 30}, RGB(200, 0, 200)};
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<DWORD> thread{0};
};

// The window is created, pumped and destroyed here because Win32 queues a window's messages to the
// thread that created it, and only that thread may destroy it. WM_QUIT makes GetMessageA return 0,
// which ends the loop.
DWORD WINAPI RunWorker(LPVOID param) {
  auto* worker = static_cast<Worker*>(param);
  worker->thread = GetCurrentThreadId();
  HWND hwnd = MakeWindow("Worker window", WS_POPUP | WS_CAPTION, {520, 120, 720, 270},
                         &worker->look);
  ShowWindow(hwnd, SW_SHOW);
  // Stored only after ShowWindow returns, so a non-null handle tells the waiting test that the
  // window has been created and told to show.
  worker->hwnd = hwnd;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyWindow(hwnd);
  return 0;
}

TEST_F(ThreadTest, WindowsOfTwoThreadsShowAndTakeInputSideBySide) {
  const Look main_look{RGB(250, 200, 50), {40, 20, 60, 30}, RGB(0, 90, 0)};
  HWND main_window = Keep(MakeWindow("Main window", WS_POPUP | WS_CAPTION,
                                     {200, 120, 400, 270}, &main_look));
  ShowWindow(main_window, SW_SHOW);

  Worker worker;
  DWORD worker_id = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunWorker, &worker, 0, &worker_id);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return worker.hwnd.load() != nullptr; }));
  HWND worker_window = worker.hwnd;

  ASSERT_NE(WaitUntilShown(probe_, main_window, "Main window", main_look), 0u);
  ASSERT_NE(WaitUntilShown(probe_, worker_window, "Worker window", worker.look), 0u);

  const RECT main_client = ClientOnScreen(main_window);
  const RECT worker_client = ClientOnScreen(worker_window);
  // Drops what was recorded during setup, so the exact counts below cover only these two clicks.
  ForgetMessages();
  // A left click for the worker and a right click for the main window let the message type tell
  // them apart. Offsets 15, 25 from the worker's client corner must come back as the same client
  // coordinates in lparam.
  ASSERT_EQ(Shell("xdotool mousemove --sync " + std::to_string(worker_client.left + 15) + " " +
                std::to_string(worker_client.top + 25) + " click 1 mousemove --sync " +
                std::to_string(main_client.left + 5) + " " + std::to_string(main_client.top + 6) +
                " click 3"),
            0);
  std::vector<Seen> worker_down, main_down;
  EXPECT_TRUE(PumpUntil([&] {
    worker_down = SeenMessages(WM_LBUTTONDOWN);
    main_down = SeenMessages(WM_RBUTTONDOWN);
    return !worker_down.empty() && !main_down.empty();
  }));
  ASSERT_EQ(worker_down.size(), 1u);
  EXPECT_EQ(worker_down[0].hwnd, worker_window);
  EXPECT_EQ(worker_down[0].thread, worker_id);
  EXPECT_EQ(GET_X_LPARAM(worker_down[0].lparam), 15);
  EXPECT_EQ(GET_Y_LPARAM(worker_down[0].lparam), 25);
  ASSERT_EQ(main_down.size(), 1u);
  EXPECT_EQ(main_down[0].hwnd, main_window);
  EXPECT_EQ(main_down[0].thread, GetCurrentThreadId());

  // Both windows are still shown as painted.
  EXPECT_EQ(FirstDifference(probe_, main_client, main_look), "");
  EXPECT_EQ(FirstDifference(probe_, worker_client, worker.look), "");

  PostThreadMessageA(worker_id, WM_QUIT, 0, 0);
  // The worker struct lives on this stack, so the thread has to finish before the test returns.
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  CloseHandle(thread);
  // The worker's window went with its thread, on the screen too.
  EXPECT_TRUE(PumpUntil([&] { return probe_.FindByTitle("Worker window") == 0; }));
}

}  // namespace
}  // namespace vellumark::x11test
