// How buttons look: push buttons as raised faces (pressed in while held, framed in black when
// default), check boxes as a sunken white box with a tick and their text beside it.
#include <algorithm>
#include <string>

#include "platform/controls/button.h"
#include "platform/controls/controls.h"
#include "platform/controls/notify.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

// The check box's box and its gap to the text, in 96-dpi pixels.
constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4;

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

Enabled EnabledOf(HWND hwnd) { return IsWindowEnabled(hwnd) ? Enabled::Yes : Enabled::No; }

void PaintPushButton(HWND hwnd, const ButtonState& s, HDC dc, RECT rect) {
  const DWORD type = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
  const bool is_default = type == BS_DEFPUSHBUTTON;
  const RECT outer = rect;
  ButtonFace(dc, &rect, s.pushed ? ButtonLook::Pushed : ButtonLook::Raised, is_default);
  RECT text_rect = rect;
  if (s.pushed) OffsetRect(&text_rect, EdgeLine(), EdgeLine());
  const std::string text = TextOf(hwnd);
  ControlText(dc, s.font, text.c_str(), text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              EnabledOf(hwnd), GetSysColor(COLOR_BTNTEXT));
  if (s.focused) {
    RECT focus = outer;
    // One line inside the edges: three lines of them on a default or pushed button, two else.
    const int inset = ((is_default || s.pushed ? 3 : 2) + 1) * EdgeLine();
    InflateRect(&focus, -inset, -inset);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheckBox(HWND hwnd, const ButtonState& s, HDC dc, const RECT& client) {
  const bool text_left = (GetWindowLongA(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
  const int box_size = Scaled(kBoxSize);
  const int gap = Scaled(kBoxGap);
  const int box_top = (client.top + client.bottom - box_size) / 2;
  const int box_left = text_left ? client.right - box_size : client.left;
  RECT box{box_left, box_top, box_left + box_size, box_top + box_size};
  SunkenEdge(dc, &box);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  // The box goes gray while held down, as it does on the desktop, and when disabled.
  FillSys(dc, box, enabled && !s.pushed ? COLOR_WINDOW : COLOR_BTNFACE);
  if (s.check == BST_CHECKED) {
    // Centred in the white: one pixel of it around the tick at 96 dpi.
    const int offset = std::max(0, static_cast<int>(box.right - box.left) - CheckMarkSize()) / 2;
    CheckMark(dc, box.left + offset, box.top + offset, enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  }

  RECT text_rect = client;
  if (text_left) {
    text_rect.right = box_left - gap;
  } else {
    text_rect.left = box_left + box_size + gap;
  }
  const std::string text = TextOf(hwnd);
  const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  ControlText(dc, s.font, text.c_str(), text_rect, format, EnabledOf(hwnd),
              GetTextColor(dc));
  if (s.focused && !text.empty()) {
    // The focus rectangle hugs the text.
    RECT measured = text_rect;
    HGDIOBJ old_font = SelectObject(dc, FontOrDefault(s.font));
    DrawTextA(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    SelectObject(dc, old_font);
    const int height = measured.bottom - measured.top;
    const int pad = EdgeLine();
    RECT focus{text_rect.left - pad, (client.top + client.bottom - height) / 2 - pad,
               std::min(text_rect.left + (measured.right - measured.left) + pad, client.right), 0};
    focus.bottom = focus.top + height + 2 * pad;
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace

void PaintButton(HWND hwnd, const ButtonState& s) {
  PaintBuffer paint(hwnd);
  HDC dc = paint.dc();
  const DWORD type = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
    // A check box sits on its parent's background, in the parent's text colour.
    HBRUSH background = AskParentForColors(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &paint.client(), background);
    PaintCheckBox(hwnd, s, dc, paint.client());
  } else {
    PaintPushButton(hwnd, s, dc, paint.client());
  }
}

}  // namespace platform::controls
