/*
 * Shows the capture window inside a host window and turns the thread's messages into one answer:
 * grab or no grab. RunPreviewUntilGrab makes the host, attaches the capture window as its child
 * and looks at each message before dispatching it. Closing the host posts a quit message that ends
 * the same loop. After a grab the host stays up until ClosePreview is called.
 */
#include "capture/capture_preview.h"

#include <cstdlib>

namespace vellumark {
namespace {

constexpr const char* kClassName = "VellumarkCapturePreview";
constexpr const char* kTitle = "vellumark-capture: click or press Space to grab, Escape to quit";
constexpr int kPreviewIntervalMs = 33;

LRESULT PreviewHostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Makes GetMessageA return 0, which ends the loop when the host is closed.
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

HWND MakeHost(int width, int height) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PreviewHostProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  // The result is not checked: a second preview finds the class already registered, and a class
  // that is really absent makes CreateWindowExA fail.
  RegisterClassExA(&wc);
  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  HWND host = CreateWindowExA(0, kClassName, kTitle, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, width,
                              height, nullptr, nullptr, nullptr, nullptr);
  if (host) {
    // The client area is the video's size: the window grows by its frame.
    RECT window, client;
    GetWindowRect(host, &window);
    GetClientRect(host, &client);
    // Outer minus client size is the frame. With width 640 and a client 624 wide, the frame takes
    // 16 and the new outer width is 656.
    SetWindowPos(host, nullptr, 0, 0, width + (window.right - window.left) - client.right,
                 height + (window.bottom - window.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER);
  }
  if (host) {
    ShowWindow(host, SW_SHOW);
    SetFocus(host);
  }
  return host;
}

enum class Ask { kNothing, kGrab, kQuit };

Ask WhatTheMessageAsks(const MSG& msg, HWND host) {
  // Clicks on the picture are addressed to the child capture window, so PreviewHostProc would not
  // see them.
  const bool ours = msg.hwnd == host || IsChild(host, msg.hwnd);
  if (!ours) return Ask::kNothing;
  if (msg.message == WM_LBUTTONDOWN) return Ask::kGrab;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_SPACE) return Ask::kGrab;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return Ask::kQuit;
  return Ask::kNothing;
}

}  // namespace

bool RunPreviewUntilGrab(CVFWCapture& capture) {
  BITMAPINFOHEADER format{};
  capture.GetVideoFormat(&format);
  const int width = format.biWidth > 0 ? format.biWidth : 640;
  const int height = format.biHeight != 0 ? std::abs(format.biHeight) : 480;
  HWND host = MakeHost(width, height);
  if (!host) return false;
  capture.AttachToParent(host, 0, 0, width, height, kPreviewIntervalMs);
  MSG msg;
  Ask ask = Ask::kNothing;
  // GetMessageA gives 0 for quit and -1 for an error; both end the loop with no grab.
  while (ask == Ask::kNothing && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ask = WhatTheMessageAsks(msg, host);
    if (ask != Ask::kNothing) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (ask == Ask::kGrab) return true;
  ClosePreview(capture);
  return false;
}

void ClosePreview(CVFWCapture& capture) {
  // Once the host has been closed, the child is gone with it, GetParent gives null and nothing is
  // done.
  HWND host = GetParent(capture.GetCaptureWindow());
  if (host && IsWindow(host)) DestroyWindow(host);
}

}  // namespace vellumark
