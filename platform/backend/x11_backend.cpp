// The x11 display backend: the layer's calls handed to the display thread, and starting it.
#include "platform/backend/x11_backend.h"

#include <atomic>
#include <mutex>

#include "platform/backend/display_backend.h"
#include "platform/backend/x11_display.h"
#include "platform/backend/x11_selections.h"

namespace platform {
namespace {

// Passes each change of the window tree to the display thread; only the frame question waits
// for an answer.
class X11Backend : public DisplayBackend {
 public:
  explicit X11Backend(std::unique_ptr<x11::X11Display> display) : display_(std::move(display)) {}

  SIZE ScreenSize() override { return display_->ScreenSize(); }
  std::optional<double> ResourceDpi() override { return display_->ResourceDpi(); }
  RECT FrameExtents(HWND, DWORD style, DWORD) override { return display_->FrameExtents(style); }

  void WindowCreated(HWND top) override {
    display_->Post([d = display_.get(), top] { d->CreateNative(top); });
  }
  void WindowDestroyed(HWND top) override {
    display_->Post([d = display_.get(), top] { d->DestroyNative(top); });
  }
  void WindowShown(HWND top, bool visible) override {
    display_->Post([d = display_.get(), top, visible] { d->ShowNative(top, visible); });
  }
  void WindowMoved(HWND top, const RECT& client_on_screen) override {
    display_->Post(
        [d = display_.get(), top, client_on_screen] { d->MoveNative(top, client_on_screen); });
  }
  void WindowRetitled(HWND top, const std::string& utf8_title) override {
    display_->Post([d = display_.get(), top, utf8_title] { d->RetitleNative(top, utf8_title); });
  }
  void SurfaceChanged(HWND top) override { display_->NoteSurfaceChanged(top); }
  void Stop() override { display_->Stop(); }
  void WindowPainting(HWND top) override {
    display_->Post([d = display_.get(), top] { d->PaintingNative(top); });
  }

  void ClaimSelection(Selection which, std::shared_ptr<const SelectionOffer> offer,
                      std::function<void()> lost) override {
    display_->Selections().Queue(
        [which, offer = std::move(offer), lost = std::move(lost)](x11::X11Selections& s) mutable {
          s.Claim(which, std::move(offer), std::move(lost));
        });
    display_->Post([d = display_.get()] { d->Selections().RunQueued(); });
  }
  void ReleaseSelection(Selection which) override {
    display_->Selections().Queue([which](x11::X11Selections& s) { s.Release(which); });
    display_->Post([d = display_.get()] { d->Selections().RunQueued(); });
  }
  std::optional<std::string> ReadSelectionText(Selection which,
                                               std::chrono::milliseconds timeout) override {
    return x11::AskSelection(*display_, which, x11::SelectionRead::Want::Text, timeout);
  }
  bool SelectionHasText(Selection which, std::chrono::milliseconds timeout) override {
    return x11::AskSelection(*display_, which, x11::SelectionRead::Want::HasText, timeout)
        .has_value();
  }

 private:
  std::unique_ptr<x11::X11Display> display_;
};

std::mutex start_mutex;
// The running display; the backend that owns it is kept by the layer for the whole run.
std::atomic<x11::X11Display*> running{nullptr};

}  // namespace

bool StartX11Backend(std::string* display_name, std::string* problem) {
  std::lock_guard lock(start_mutex);
  if (running.load()) return true;
  std::string error;
  std::unique_ptr<x11::X11Display> display = x11::X11Display::Open(display_name, &error);
  if (!display) {
    if (problem) *problem = error;
    return false;
  }
  running = display.get();
  SetBackend(std::make_unique<X11Backend>(std::move(display)));
  return true;
}

std::uint64_t X11PresentCount() {
  x11::X11Display* display = running.load();
  return display ? display->PresentCount() : 0;
}

}  // namespace platform
