// CDialog run modally: OnInitDialog, the message map ahead of the dialog manager (a posted
// WM_USER + 1, a check box's click), Enter to OnOK and Escape to OnCancel.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "framework_test_support.h"

namespace framework_test {
namespace {

using platform::dialogs::DialogTemplate;

const DialogTemplate& CheckBoxDialog() {
  static const DialogTemplate dialog{
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
      .title = "Options",
      .place = {0, 0, 160, 60},
      .items = {
          {.class_name = "Button", .text = "&Preview", .id = 6001,
           .style = BS_AUTOCHECKBOX | WS_TABSTOP, .place = {7, 7, 80, 10}},
          {.class_name = "Button", .text = "OK", .id = IDOK,
           .style = BS_DEFPUSHBUTTON | WS_TABSTOP, .place = {48, 40, 50, 14}},
          {.class_name = "Button", .text = "Cancel", .id = IDCANCEL, .style = WS_TABSTOP,
           .place = {103, 40, 50, 14}},
      }};
  return dialog;
}

// Runs its script from a timer inside its own modal loop (see the dialogs tests' ModalScript).
class ScriptedDialog : public CDialog {
  DECLARE_DYNAMIC(ScriptedDialog)

 public:
  explicit ScriptedDialog(std::deque<std::function<void(ScriptedDialog&)>> steps)
      : CDialog(&CheckBoxDialog()), steps_(std::move(steps)) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    bound_during_init = CWnd::FromHandlePermanent(m_hWnd) == this;
    PostMessage(WM_USER + 1);
    ::SetTimer(m_hWnd, 1, 10, nullptr);
    return TRUE;
  }
  void OnOK() override {
    ok_called = true;
    CDialog::OnOK();
  }
  void OnCancel() override {
    cancel_called = true;
    CDialog::OnCancel();
  }

  bool bound_during_init = false;
  bool deferred_init = false;
  bool ok_called = false;
  bool cancel_called = false;
  int preview_clicks = 0;

 protected:
  LRESULT OnDeferredInit(WPARAM, LPARAM) {
    deferred_init = true;
    return 0;
  }
  LRESULT OnTimerMessage(WPARAM, LPARAM) {
    if (!steps_.empty()) {
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step(*this);
    } else if (++idle_ticks_ > 100) {
      EndDialog(-2);  // the script ran out: fail rather than hang
    }
    return 0;
  }
  void OnPreviewClicked() { ++preview_clicks; }

  DECLARE_MESSAGE_MAP()

 private:
  std::deque<std::function<void(ScriptedDialog&)>> steps_;
  int idle_ticks_ = 0;
};

IMPLEMENT_DYNAMIC(ScriptedDialog, CDialog)

BEGIN_MESSAGE_MAP(ScriptedDialog, CDialog)
  ON_MESSAGE(WM_USER + 1, OnDeferredInit)
  ON_MESSAGE(WM_TIMER, OnTimerMessage)
  ON_BN_CLICKED(6001, OnPreviewClicked)
END_MESSAGE_MAP()

class DialogTest : public HeadlessTest {};

TEST_F(DialogTest, SpaceClicksTheCheckBoxAndEnterRunsOnOk) {
  LRESULT check = BST_UNCHECKED;
  ScriptedDialog dialog({
      [](ScriptedDialog&) { platform::testing::PressKey(VK_SPACE); },
      [&](ScriptedDialog& d) {
        check = d.GetDlgItem(6001)->SendMessage(BM_GETCHECK);
        platform::testing::PressKey(VK_RETURN);
      },
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.bound_during_init);
  EXPECT_TRUE(dialog.deferred_init);
  EXPECT_EQ(dialog.preview_clicks, 1);
  EXPECT_EQ(check, static_cast<LRESULT>(BST_CHECKED));
  EXPECT_TRUE(dialog.ok_called);
  EXPECT_EQ(dialog.m_hWnd, nullptr);  // unbound once the window is gone
}

TEST_F(DialogTest, EscapeRunsOnCancelAndTheOwnerIsTheMainWindow) {
  FrameLog log;
  CWinApp app;
  auto* main = new RecordingFrame(log);
  main->ShowWindow(SW_SHOWNORMAL);
  app.m_pMainWnd = main;
  BOOL main_enabled_inside = TRUE;
  ScriptedDialog dialog({[&](ScriptedDialog&) {
    main_enabled_inside = main->IsWindowEnabled();
    platform::testing::PressKey(VK_ESCAPE);
  }});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.cancel_called);
  EXPECT_FALSE(main_enabled_inside);
  EXPECT_TRUE(main->IsWindowEnabled());
  app.m_pMainWnd = nullptr;
  main->DestroyWindow();
}

TEST_F(DialogTest, WithoutATemplateDoModalFails) {
  CDialog dialog;
  EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
}  // namespace framework_test
