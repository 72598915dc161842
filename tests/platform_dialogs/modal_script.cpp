#include "modal_script.h"

namespace dialogs_test {

void ModalScript::Start(HWND dialog) { SetTimer(dialog, kTimerId, 10, nullptr); }

bool ModalScript::OnTimer(HWND dialog, WPARAM timer_id) {
  if (timer_id != kTimerId) return false;
  if (!steps_.empty()) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(dialog);
  } else if (++idle_ticks_ > kGraceTicks) {
    KillTimer(dialog, kTimerId);
    EndDialog(dialog, kScriptTimedOut);
  }
  return true;
}

}  // namespace dialogs_test
