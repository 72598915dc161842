// The headless display backend: a virtual screen of a chosen size that shows nothing. Tests
// inject input through the testing API, which takes the same path a real backend's input does.
#pragma once

#include "platform/backend/display_backend.h"

namespace platform {

// Presents nothing and keeps no state beyond the screen size; frames follow fixed extents per
// style so that window and client rectangles differ as they do on a desktop.
class HeadlessBackend : public DisplayBackend {
 public:
  static constexpr int kBorder = 4;
  static constexpr int kCaption = 22;

  explicit HeadlessBackend(SIZE screen = {1024, 768}) : screen_(screen) {}

  SIZE ScreenSize() override { return screen_; }
  RECT FrameExtents(HWND top, DWORD style, DWORD ex_style) override;

  void WindowCreated(HWND) override {}
  void WindowDestroyed(HWND) override {}
  void WindowShown(HWND, bool) override {}
  void WindowMoved(HWND, const RECT&) override {}
  void WindowRetitled(HWND, const std::string&) override {}
  void SurfaceChanged(HWND) override {}

  // There are no other programs: what the process offers stays with the clipboard and the
  // primary selection inside the process, and nothing foreign is ever there to read.
  void ClaimSelection(Selection, std::shared_ptr<const SelectionOffer>,
                      std::function<void()>) override {}
  void ReleaseSelection(Selection) override {}
  std::optional<std::string> ReadSelectionText(Selection, std::chrono::milliseconds) override {
    return std::nullopt;
  }
  bool SelectionHasText(Selection, std::chrono::milliseconds) override { return false; }

 private:
  const SIZE screen_;
};

}  // namespace platform
