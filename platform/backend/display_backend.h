// A display backend shows the layer's top-level windows somewhere: on an X server (x11) or
// nowhere (headless, for tests). The window tree tells it what changed; it hands native input
// back through platform/window/input.h.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/selection_offer.h"
#include "platform/types.h"

namespace platform {

// The window tree calls these on the thread that made the change, never while it holds its own
// lock. A backend may queue the work to a thread of its own.
class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  virtual SIZE ScreenSize() = 0;
  // The desktop's font dpi (Xft.dpi of the X resource database), when it sets one.
  virtual std::optional<double> ResourceDpi() { return std::nullopt; }
  // The thickness the desktop adds around the client area of a top-level window of these
  // styles (left, top, right, bottom); zero for windows without a frame.
  virtual RECT FrameExtents(HWND top, DWORD style, DWORD ex_style) = 0;

  virtual void WindowCreated(HWND top) = 0;
  virtual void WindowDestroyed(HWND top) = 0;
  virtual void WindowShown(HWND top, bool visible) = 0;
  // The client area's new place on the screen.
  virtual void WindowMoved(HWND top, const RECT& client_on_screen) = 0;
  virtual void WindowRetitled(HWND top, const std::string& utf8_title) = 0;
  // The window's surface has dirty pixels to present.
  virtual void SurfaceChanged(HWND top) = 0;
  // The window's thread is about to paint the shown window for the first time. Paints come only
  // when the thread has nothing else queued, so what its creation and initialisation posted has
  // run: its place and size are final, and a backend that waits to show it can show it now.
  virtual void WindowPainting(HWND /*top*/) {}

  // Ends the backend's own threads and connections, for the end of the process; changes made
  // after it are dropped. Later calls do nothing.
  virtual void Stop() {}

  // Desktop selections. The process becomes the owner of `which` and serves `offer` to other
  // programs until it claims again, releases, or another program takes it; `lost` then runs
  // (on a thread of the backend's) in that last case only.
  virtual void ClaimSelection(Selection which, std::shared_ptr<const SelectionOffer> offer,
                              std::function<void()> lost) = 0;
  // Gives `which` up if the process still owns it.
  virtual void ReleaseSelection(Selection which) = 0;
  // What another program offers on `which`, waiting at most `timeout` for it to answer. Nothing
  // when no other program owns it, it offers no text, or it does not answer in time.
  virtual std::optional<std::string> ReadSelectionText(Selection which,
                                                       std::chrono::milliseconds timeout) = 0;
  // Whether another program offers text on `which` (same wait).
  virtual bool SelectionHasText(Selection which, std::chrono::milliseconds timeout) = 0;
};

// The backend in use. The headless one is installed unless another was set first.
DisplayBackend& Backend();
void SetBackend(std::unique_ptr<DisplayBackend> backend);

}  // namespace platform
