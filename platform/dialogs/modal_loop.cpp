// DialogBoxIndirectParamA and EndDialog: a dialog run modally on the calling thread, with its
// owner disabled for the duration and given back the activation at the end.
#include "platform/dialogs/create_dialog.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

void RunModalLoop(HWND dialog, DialogState& state, const PreTranslate& pre_translate) {
  MSG msg;
  while (!state.ended) {
    if (!IsWindow(dialog)) {
      // Destroyed without EndDialog: the run ends as if cancelled.
      state.result = IDCANCEL;
      return;
    }
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The thread is asked to quit: end the dialog and leave WM_QUIT for the loop outside.
      state.result = IDCANCEL;
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (got < 0) return;
    if (pre_translate && pre_translate(msg)) continue;
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

INT_PTR RunModalDialog(HWND dialog, HWND owner, const PreTranslate& pre_translate) {
  std::shared_ptr<DialogState> state = StateOf(dialog);
  if (!state) return -1;
  const bool disable_owner = owner && IsWindowEnabled(owner) && !state->ended;
  if (disable_owner) EnableWindow(owner, FALSE);
  if (!state->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  RunModalLoop(dialog, *state, pre_translate);

  // The owner is enabled before the dialog goes, so that the activation can return to it.
  if (disable_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) {
    const bool was_active = GetActiveWindow() == dialog;
    ShowWindow(dialog, SW_HIDE);
    if (was_active && owner && IsWindow(owner)) SetActiveWindow(owner);
    DestroyWindow(dialog);
  }
  return state->result;
}

}  // namespace platform::dialogs

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialog_template, HWND parent,
                                DLGPROC proc, LPARAM init_param) {
  using namespace platform::dialogs;
  if (!dialog_template) return -1;
  if (parent && !IsWindow(parent)) return 0;
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  HWND dialog =
      CreateDialogWindow(instance, *dialog_template, owner, proc, init_param, ShowWhen::Later);
  if (!dialog) return -1;
  return RunModalDialog(dialog, owner, nullptr);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto state = platform::dialogs::StateOf(dialog);
  if (!state) return FALSE;
  state->result = result;
  state->ended = true;
  // Wakes the modal loop when EndDialog ran outside a dispatched message (a sent message or
  // another thread), where nothing else would return from its wait.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}
