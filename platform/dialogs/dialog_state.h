// What the dialog manager keeps for each live dialog window beside the window itself.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/dialogs/dialogs.h"

namespace platform::dialogs {

// Per-dialog record: its font and units, the default button, the control that had the focus
// before the dialog lost activation, and how a modal run ended. Kept by handle, so that the
// modal loop still holds it when the window goes away under it.
struct DialogState {
  HFONT font = nullptr;
  SIZE base_units{};  // average character width and height of `font`, in pixels
  int default_id = 0;  // 0: none
  HWND saved_focus = nullptr;
  // Written by EndDialog, possibly from another thread; read by the modal loop.
  std::atomic<bool> ended{false};
  std::atomic<INT_PTR> result{0};
};

std::shared_ptr<DialogState> StateOf(HWND dialog);
std::shared_ptr<DialogState> AddState(HWND dialog);
void ForgetState(HWND dialog);

// The default GUI font and its dialog base units.
HFONT DialogFont();
SIZE BaseUnitsOf(HFONT font);

// Registers "#32770" once; true when the class is there.
bool EnsureDialogClass();

// The dialog's controls in walk order, with the controls of DS_CONTROL child dialogs in
// their place (the child dialog itself is left out).
std::vector<HWND> DialogControls(HWND dialog);

// Moves the focus inside a dialog to `control` the way the keyboard does: a push button that
// takes the focus shows itself as the default one, and an edit's text is selected.
void FocusControl(HWND dialog, HWND control, bool select_text);

}  // namespace platform::dialogs
