// A headless screen per test, the test dialog procedure that records what reaches it, and a
// dialog template with one control of each kind the tests walk over.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "modal_script.h"
#include "platform/api.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/testing/testing.h"

namespace dialogs_test {

enum ControlId : int {
  kNameEdit = 100,
  kCheck = 101,
  kDisabledButton = 102,
  kHiddenEdit = 103,
  kOther = 104,
};

// What the test dialog procedure saw.
struct DialogRun {
  ModalScript script;
  WPARAM init_wparam = 0;
  LPARAM init_lparam = 0;
  std::vector<std::pair<int, int>> commands;  // (identifier, notification code)
  bool end_in_init = false;                   // EndDialog(7) from WM_INITDIALOG
};

// Ends the dialog on IDOK, IDCANCEL and kOther with that identifier; records every command.
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// "&Name:" label, name edit, "&Check" box, a disabled "&Disabled" button and a hidden tab
// stop, "&OK" (default), Cancel; in dialog units, centred.
platform::dialogs::DialogTemplate TestTemplate();

// Runs TestTemplate modally over `owner` with `run` as the recorder.
INT_PTR RunTestDialog(DialogRun& run, HWND owner = nullptr);

// A plain visible top-level window to own dialogs.
HWND CreateOwner();

// The identifier of the control with the focus (0 for none).
int FocusId();

// Shift+Tab takes two script steps: the key state is read when the Tab is handled, so Shift
// is released only in the step after.
void PressShiftTab();
void ReleaseShift();

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace dialogs_test
