#include "dialog_test_support.h"

#include "platform/window/window_query.h"

namespace dialogs_test {

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* run = reinterpret_cast<DialogRun*>(GetWindowLongA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongA(dialog, DWLP_USER, lparam);
      run = reinterpret_cast<DialogRun*>(lparam);
      run->init_wparam = wparam;
      run->init_lparam = lparam;
      if (run->end_in_init) EndDialog(dialog, 7);
      run->script.Start(dialog);
      return TRUE;
    case WM_TIMER:
      return run && run->script.OnTimer(dialog, wparam) ? TRUE : FALSE;
    case WM_COMMAND: {
      if (!run) return FALSE;
      const int id = LOWORD(wparam);
      run->commands.emplace_back(id, HIWORD(wparam));
      if (id == IDOK || id == IDCANCEL || id == kOther) EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

platform::dialogs::DialogTemplate TestTemplate() {
  return {.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
          .title = "Test dialog",
          .place = {0, 0, 200, 80},
          .items = {
              {.class_name = "Static", .text = "&Name:", .id = -1, .style = SS_LEFT,
               .place = {7, 9, 30, 8}},
              {.class_name = "Edit", .id = kNameEdit, .style = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
               .place = {40, 7, 150, 12}},
              {.class_name = "Button", .text = "&Check", .id = kCheck,
               .style = BS_AUTOCHECKBOX | WS_TABSTOP, .place = {7, 26, 60, 10}},
              {.class_name = "Button", .text = "&Disabled", .id = kDisabledButton,
               .style = WS_TABSTOP | WS_DISABLED, .place = {80, 24, 50, 14}},
              {.class_name = "Edit", .id = kHiddenEdit, .style = WS_TABSTOP | WS_BORDER,
               .place = {140, 24, 50, 12}, .hidden = true},
              {.class_name = "Button", .text = "&OK", .id = IDOK,
               .style = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, .place = {86, 58, 50, 14}},
              {.class_name = "Button", .text = "Cancel", .id = IDCANCEL, .style = WS_TABSTOP,
               .place = {142, 58, 50, 14}},
          }};
}

INT_PTR RunTestDialog(DialogRun& run, HWND owner) {
  const platform::dialogs::DialogTemplate dialog = TestTemplate();
  return DialogBoxIndirectParamA(nullptr, &dialog, owner, RecordingDialogProc,
                                 reinterpret_cast<LPARAM>(&run));
}

HWND CreateOwner() {
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "DialogTestOwner";
    return RegisterClassExA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, "DialogTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                         600, 400, nullptr, nullptr, nullptr, nullptr);
}

int FocusId() {
  HWND focus = GetFocus();
  return focus ? GetDlgCtrlID(focus) : 0;
}

void PressShiftTab() {
  platform::testing::KeyDown(VK_SHIFT);
  platform::testing::PressKey(VK_TAB);
}

void ReleaseShift() { platform::testing::KeyUp(VK_SHIFT); }

void HeadlessTest::SetUp() {
  platform::testing::StartHeadless(1024, 768);
  platform::testing::ClearMessageBoxes();
}

void HeadlessTest::TearDown() {
  for (HWND top : platform::window::TopLevelWindows()) {
    if (GetWindowThreadProcessId(top, nullptr) == GetCurrentThreadId()) DestroyWindow(top);
  }
  platform::testing::PumpMessages();
  platform::testing::ClearMessageBoxes();
}

}  // namespace dialogs_test
