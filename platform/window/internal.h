// Functions the window layer's files share among themselves; not for code outside the layer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform::window {

struct Window;

// Calls the window's current procedure on the calling thread; 0 when the window is gone.
LRESULT CallProcOf(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Destroys every window the thread owns (run on that thread as it ends).
void DestroyThreadWindows(DWORD thread_id);

// Adds `rect` (client coordinates of `window`; nullptr for all of it) to the update region of
// the window and of its children under it, and wakes their threads; tree lock held. `erase`
// defers WM_ERASEBKGND to BeginPaint (the application's InvalidateRect); the window system's
// own repaints go through RedrawExposed instead. Hidden
// windows are skipped: they are invalidated whole when shown. Update regions and window device
// contexts use unmirrored client coordinates, also for WS_EX_LAYOUTRTL windows.
void InvalidateLocked(Window* window, const RECT* rect, bool erase);
// Invalidates what `screen` covers of a window's client area (and its children's).
void InvalidateScreenLocked(Window* window, const RECT& screen, bool erase);
// Clears the update regions of a window and its children (it was hidden).
void ClearUpdateLocked(Window* window);
// Where a window device context of `window` draws in its top-level surface; tree lock held.
struct DcPlacement {
  HWND top = nullptr;
  std::shared_ptr<Surface> surface;
  POINT origin{};
  RECT clip{};  // surface coordinates
};
DcPlacement PlaceDcLocked(Window* window);

// Sends WM_ERASEBKGND with a context clipped to `update` (client coordinates); the handler's
// answer. Calling thread owns the window; no tree lock.
LRESULT EraseBackground(HWND hwnd, const DcPlacement& placement, const RECT& update);

// Part of a window the window system itself must repaint (system_redraw.cpp): collected under
// the tree lock, acted on with RedrawExposed once the lock is let go.
struct Exposure {
  HWND hwnd = nullptr;
  std::optional<RECT> client;  // client coordinates; nothing for the whole client area
};
// What `screen` covers of the window, in its client coordinates; tree lock held.
Exposure ExposeScreenLocked(Window* window, const RECT& screen);
// The window system repaints part of a window and the children under it: the update regions
// grow and the backgrounds are erased at once (WM_ERASEBKGND, parents before children), on the
// windows' own threads, before any WM_PAINT. A caller on another thread waits for it with
// Wait::Yes, as it would for a sent message. No tree lock.
enum class Wait { Yes, No };
void RedrawExposed(HWND hwnd, const std::optional<RECT>& client, Wait wait);
void RedrawExposed(const std::vector<Exposure>& exposures, Wait wait);

// The window that mouse input at a screen point goes to: the deepest visible child that is
// enabled (disabled children are passed over, their parent gets the input), or a disabled
// top-level window (whose input is dropped). nullptr over the empty desktop. Tree lock held.
// `within`, when given, is the top-level window the backend saw the event in.
Window* WindowAtLocked(POINT screen, Window* within = nullptr);

// The text the default procedure keeps (WM_SETTEXT, WM_NCCREATE); tells the backend when a
// top-level window's title changes.
void StoreWindowText(HWND hwnd, LPCSTR text);
std::string StoredWindowText(HWND hwnd);

// The pointer's last known screen position (the time and place stamped on posted messages).
POINT CursorPosition();

// Brings the calling thread's key state (GetKeyState) up to a keyboard or mouse message it
// has just taken from its queue.
void TakeInputState(const MSG& msg);

// Gives a top-level surface its new client size under the surface's own lock; call without the
// tree lock. Does nothing for a null surface.
void ResizeSurface(const std::shared_ptr<Surface>& surface, const RECT& client);

// Tells the backend that a top-level window's surface has pixels to present.
void SurfaceChanged(HWND top);

// Makes `top` the active window, as a click or SetActiveWindow does; returns the one before.
HWND Activate(HWND top, WORD how);
// Delivers an activation or focus message (WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS): at once to a
// window of the calling thread; to another thread's window without waiting for it (it runs in
// that thread's next message retrieval), as the platform's separate input queues do, so that a
// thread that sleeps or waits for another cannot hold that thread's activation up.
void NotifyFocusChange(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Moves and sizes a window (SetWindowPos's work); `notify_backend` is false when the backend
// itself reported the change.
BOOL SetWindowPosImpl(HWND hwnd, HWND insert_after, int x, int y, int width, int height,
                      UINT flags, bool notify_backend);

}  // namespace platform::window
