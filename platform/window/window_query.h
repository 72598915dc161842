// The window layer's internal face for display backends and the rest of the layer: what a
// backend needs to show a top-level window (its surface, style, owner, title, client rectangle),
// and ways to run code on a window's own thread.
//
// Presentation: drawing marks the top-level window's Surface dirty; the layer calls
// Backend().SurfaceChanged(top) when a device context of the window is released (ReleaseDC,
// EndPaint) and when the window is shown or resized. A backend copies Surface::TakeDirty() out
// under Surface::Mutex(), on its own schedule.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform::window {

struct TopLevelInfo {
  std::shared_ptr<Surface> surface;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND owner = nullptr;
  std::string title;
  RECT client_on_screen{};
  RECT window_on_screen{};  // client grown by the frame extents
  bool visible = false;
  bool enabled = true;
  DWORD thread_id = 0;
};

// False when `top` is not a live top-level window.
bool QueryTopLevel(HWND top, TopLevelInfo* info);
std::shared_ptr<Surface> SurfaceOf(HWND top);
// The top-level window that holds `hwnd` (itself for a top-level window).
HWND TopLevelOf(HWND hwnd);
// Live top-level windows, front of the Z order first.
std::vector<HWND> TopLevelWindows();

// Runs `task` on the thread that owns `hwnd`, inside that thread's next message retrieval (as
// a sent message is, ahead of posted messages), without waiting. False when the window or its
// thread is gone.
bool PostTask(HWND hwnd, std::function<void()> task);
// The same, but waits for the task's result like SendMessageA (and keeps handling messages
// sent to the caller meanwhile). Runs at once when called on the owning thread.
LRESULT SendTask(HWND hwnd, std::function<LRESULT()> task);

// A display backend reports that the desktop moved or resized a top-level window's client
// area. The change is applied on the window's thread (WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE
// follow there) without telling the backend back.
void ApplyNativeGeometry(HWND top, RECT client_on_screen);

// A display backend reports that part of a top-level window's client area (client
// coordinates) was uncovered. The window repaints it as after any exposure by the window
// system: the background is erased on the window's thread, then WM_PAINT follows. Does not
// wait.
void ExposeNative(HWND top, RECT client_area);

// A display backend learned the frame extents the desktop really gives a top-level window
// (left, top, right, bottom), when they differ from what FrameExtents said at its creation.
// The client area stays where it is and the window rectangle follows, on the window's thread.
void ApplyNativeFrame(HWND top, RECT frame);

// Waits until the thread's queue is empty and the thread waits for messages (GetMessageA,
// WaitMessage) or sleeps (Sleep). False after `timeout_ms`, or for an unknown thread.
bool WaitForThreadIdle(DWORD thread_id, DWORD timeout_ms);

}  // namespace platform::window
