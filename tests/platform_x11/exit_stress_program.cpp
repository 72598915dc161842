// A small program of the layer that ends at a chosen moment of its life: started on the test
// display with a scenario and a delay, it builds up windows of that scenario and, after the delay,
// calls exit(0) from inside a message handler of its main thread, whatever is still open or
// running. The program must then end with status 0 and nothing said on standard error.
//
//   exit_stress_program SCENARIO DELAY_MS
// Scenarios: threads (windows of several threads being made, moved and destroyed), capture (a
// capture window with a running preview being moved between a frame and the desktop), dialog
// (the open-file dialog's modal loop), message (a message box's modal loop), all (each of them
// at once).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/api.h"
#include "platform/backend/x11_backend.h"
#include "platform/capture/capture_drivers.h"
#include "platform/capture/vfw.h"

namespace {

constexpr UINT_PTR kExitTimer = 1;
constexpr UINT_PTR kMoveTimer = 2;

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && wparam == kExitTimer) std::exit(0);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void RegisterMainClass() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &MainProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "ExitStressMain";
  RegisterClassExA(&wc);
}

// A thread that keeps making top-level windows with children, showing, moving, painting and
// destroying them, until the process ends.
void ChurnWindows(int seed) {
  for (int round = 0;; ++round) {
    HWND top = CreateWindowExA(0, "ExitStressMain", "churn", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               20 + (seed * 37 + round * 11) % 200, 20 + round % 150, 160, 120,
                               nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 60, 24, top, nullptr,
                    nullptr, nullptr);
    CreateWindowExA(0, "Edit", "text", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, 120, 22, top,
                    nullptr, nullptr, nullptr);
    MSG msg;
    for (int i = 0; i < 3; ++i) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      MoveWindow(top, 30 + i * 7, 40 + i * 5, 170 + i, 130 + i, TRUE);
      Sleep(2);
    }
    if (round % 3 != 2) DestroyWindow(top);  // some stay, for the end to find
  }
}

LRESULT CALLBACK CaptureFrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && wparam == kMoveTimer) {
    // The capture window goes back and forth between the frame and the desktop, as a capture
    // that is detached from its frame does.
    HWND capture = GetWindow(hwnd, GW_CHILD);
    static HWND detached = nullptr;
    if (capture) {
      SetParent(capture, nullptr);
      detached = capture;
    } else if (detached && IsWindow(detached)) {
      SetParent(detached, hwnd);
    }
    return 0;
  }
  return MainProc(hwnd, message, wparam, lparam);
}

void StartCapture() {
  platform::capture::InstallCaptureDriver(0, platform::capture::MakeTestPatternDriver(160, 120));
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &CaptureFrameProc;
  wc.lpszClassName = "ExitStressCaptureFrame";
  RegisterClassExA(&wc);
  HWND frame = CreateWindowExA(0, "ExitStressCaptureFrame", "capture", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               300, 40, 200, 180, nullptr, nullptr, nullptr, nullptr);
  HWND capture = capCreateCaptureWindowA("preview", WS_CHILD | WS_VISIBLE, 0, 0, 160, 120, frame, 1);
  SendMessageA(capture, WM_CAP_DRIVER_CONNECT, 0, 0);
  SendMessageA(capture, WM_CAP_SET_PREVIEWRATE, 15, 0);
  SendMessageA(capture, WM_CAP_SET_PREVIEW, TRUE, 0);
  SetTimer(frame, kMoveTimer, 7, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: exit_stress_program threads|capture|dialog|message|all DELAY_MS\n");
    return 2;
  }
  const std::string scenario = argv[1];
  const int delay = std::atoi(argv[2]);
  const bool all = scenario == "all";
  if (!platform::StartX11Backend()) {
    std::fprintf(stderr, "exit_stress_program: cannot open the display\n");
    return 3;
  }
  RegisterMainClass();
  HWND main_window = CreateWindowExA(0, "ExitStressMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     10, 10, 240, 160, nullptr, nullptr, nullptr, nullptr);
  SetTimer(main_window, kExitTimer, static_cast<UINT>(delay), nullptr);

  if (scenario == "threads" || all) {
    for (int seed = 0; seed < 3; ++seed) std::thread(ChurnWindows, seed).detach();
  }
  if (scenario == "capture" || all) StartCapture();
  if (scenario == "dialog" || all) {
    char file[4096] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = main_window;
    ofn.lpstrFilter = "All files\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = "/usr/share/pixmaps";
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
    GetOpenFileNameA(&ofn);
  }
  if (scenario == "message" || all) MessageBoxA(main_window, "Ending soon", "message", MB_OK);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 1;  // the exit timer ends the program before this
}
