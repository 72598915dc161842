#include "platform/controls/static_control.h"

#include <string>

#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/notify.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

// What a static remembers between messages.
struct StaticState {
  HFONT font = nullptr;
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

UINT TextFormat(DWORD style) {
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      format |= DT_LEFT | DT_SINGLELINE;
      break;
    default:
      format |= DT_LEFT | DT_WORDBREAK;
      break;
  }
  // A centred image style on a label centres its one line vertically.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  return format;
}

bool IsTextType(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      return true;
    default:
      return false;
  }
}

void Paint(HWND hwnd, const StaticState& s) {
  const DWORD style = StyleOf(hwnd);
  if ((style & SS_TYPEMASK) == SS_BITMAP) {
    // The pane shows what its owner draws into it; painting only validates.
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    return;
  }
  PaintBuffer paint(hwnd);
  HDC dc = paint.dc();
  RECT rect = paint.client();
  FillRect(dc, &rect, AskParentForColors(hwnd, dc, WM_CTLCOLORSTATIC));
  if (style & SS_SUNKEN) {
    Frame3d(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    InflateRect(&rect, -EdgeLine(), -EdgeLine());
  }
  if (!IsTextType(style)) return;
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  ControlText(dc, s.font, text.c_str(), rect, TextFormat(style),
              IsWindowEnabled(hwnd) ? Enabled::Yes : Enabled::No, GetTextColor(dc));
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) AttachState<StaticState>(hwnd);
  StaticState* s = StateOf<StaticState>(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY:
      DetachState<StaticState>(hwnd);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // text statics paint every pixel; picture panes leave theirs alone
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(static_cast<DWORD_PTR>(lparam))) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(hwnd, message, wparam, lparam);
      if ((StyleOf(hwnd) & SS_TYPEMASK) != SS_BITMAP) Redraw(hwnd);
      return result;
    }
    case WM_ENABLE:
      if ((StyleOf(hwnd) & SS_TYPEMASK) != SS_BITMAP) Redraw(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace platform::controls
