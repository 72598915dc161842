// MessageBoxA: a modal dialog built on the calling thread, sized to its wrapped text, with the
// buttons the type asks for. The testing API is asked first, so that tests never wait on one.
#include "platform/dialogs/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/message_box_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/testing.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

constexpr int kTextId = 0xFFFF;
// Room the desktop's title bar needs beside the caption text (its buttons).
constexpr int kCaptionExtra = 64;

// What the box's procedure needs to know, for the length of one MessageBoxA call.
struct MessageBoxRun {
  UINT type = 0;
  std::vector<MessageBoxButton> buttons;
  std::size_t default_index = 0;
};

SIZE MeasureText(LPCSTR text, int max_width, UINT format) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, DialogFont());
  RECT r{0, 0, max_width, 0};
  DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
  SelectObject(dc, old);
  DeleteDC(dc);
  return {r.right - r.left, r.bottom - r.top};
}

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongA(box, DWLP_USER, lparam);
      const auto* run = reinterpret_cast<const MessageBoxRun*>(lparam);
      // The default button takes the focus when the box is shown.
      if (auto state = StateOf(box)) {
        state->saved_focus = GetDlgItem(box, run->buttons[run->default_index].id);
      }
      return FALSE;
    }
    case WM_COMMAND: {
      const auto* run = reinterpret_cast<const MessageBoxRun*>(GetWindowLongA(box, DWLP_USER));
      const int id = LOWORD(wparam);
      if (!run) return FALSE;
      if (id == IDCANCEL) {
        if (const int answer = MessageBoxEscapeAnswer(run->type)) EndDialog(box, answer);
        return TRUE;
      }
      for (const MessageBoxButton& button : run->buttons) {
        if (button.id == id) EndDialog(box, id);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

MessageBoxMetrics ScaledMessageBoxMetrics() {
  const MessageBoxMetrics m;
  return {Scaled(m.margin),       Scaled(m.text_to_buttons), Scaled(m.button_width),
          Scaled(m.button_height), Scaled(m.button_gap),     Scaled(m.min_width)};
}

DialogTemplate BoxTemplate(LPCSTR text, LPCSTR caption, const MessageBoxRun& run) {
  const int max_text_width = std::min(GetSystemMetrics(SM_CXSCREEN) * 5 / 8, Scaled(480));
  const UINT text_format = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
  const SIZE text_size = MeasureText(text, max_text_width, text_format);
  const SIZE caption_size = MeasureText(caption, 10000, DT_SINGLELINE | DT_NOPREFIX);
  const MessageBoxLayout layout =
      LayOutMessageBox(text_size, caption_size.cx + Scaled(kCaptionExtra), run.buttons.size(),
                       ScaledMessageBoxMetrics());

  DialogTemplate box;
  box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  if (run.type & (MB_TOPMOST | MB_SYSTEMMODAL)) box.ex_style |= WS_EX_TOPMOST;
  box.title = caption;
  box.units = TemplateUnits::ScreenPixels;
  box.place = {0, 0, layout.client.cx, layout.client.cy};
  const RECT& t = layout.text;
  box.items.push_back({.class_name = WC_STATICA,
                       .text = text,
                       .id = kTextId,
                       .style = SS_LEFT | SS_NOPREFIX | WS_GROUP,
                       .place = {t.left, t.top, t.right - t.left, t.bottom - t.top}});
  for (std::size_t i = 0; i < run.buttons.size(); ++i) {
    const RECT& b = layout.buttons[i];
    DWORD style = WS_TABSTOP | (i == run.default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (i == 0) style |= WS_GROUP;
    box.items.push_back({.class_name = WC_BUTTONA,
                         .text = run.buttons[i].label,
                         .id = run.buttons[i].id,
                         .style = style,
                         .place = {b.left, b.top, b.right - b.left, b.bottom - b.top}});
  }
  return box;
}

}  // namespace
}  // namespace platform::dialogs

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace platform::dialogs;
  if (std::optional<int> answer = platform::testing::AnswerMessageBox(owner, text, caption, type)) {
    return *answer;
  }
  MessageBoxRun run;
  run.type = type;
  run.buttons = MessageBoxButtons(type);
  run.default_index = MessageBoxDefaultIndex(type, run.buttons.size());
  const DialogTemplate box = BoxTemplate(text ? text : "", caption ? caption : "Error", run);
  const INT_PTR answer = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &box, owner,
                                                 MessageBoxProc, reinterpret_cast<LPARAM>(&run));
  return answer < 0 ? 0 : static_cast<int>(answer);
}
