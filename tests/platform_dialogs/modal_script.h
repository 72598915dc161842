// Drives a modal dialog from inside its own loop: each step runs from a timer, which fires only
// when nothing else is waiting, so a step sees the effects of the input the step before it
// injected. If the steps run out and the dialog is still up, the script ends it with
// kScriptTimedOut after a while, so that a failing test fails instead of hanging.
#pragma once

#include <deque>
#include <functional>

#include "platform/api.h"

namespace dialogs_test {

constexpr INT_PTR kScriptTimedOut = -2;

class ModalScript {
 public:
  using Step = std::function<void(HWND dialog)>;

  ModalScript& Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  // Call from WM_INITDIALOG.
  void Start(HWND dialog);
  // Call for WM_TIMER; true when the timer was the script's.
  bool OnTimer(HWND dialog, WPARAM timer_id);

 private:
  static constexpr UINT_PTR kTimerId = 0x5C17;
  static constexpr int kGraceTicks = 100;
  std::deque<Step> steps_;
  int idle_ticks_ = 0;
};

}  // namespace dialogs_test
