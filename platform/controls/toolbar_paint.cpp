// How a toolbar looks: a button-face band (with the two-line divider along its top unless
// CCS_NODIVIDER), buttons as pictures centred in their boxes. Flat toolbars draw a thin raised
// frame under the pointer only; classic ones raise every button. Pressed and checked buttons
// sink and move their picture by one line; disabled ones show it engraved.
#include "platform/controls/image_list.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/theme.h"
#include "platform/controls/toolbar.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

void PaintSeparator(HDC dc, const RECT& r, bool flat) {
  if (!flat) return;
  const int line = EdgeLine();
  const int x = (r.left + r.right) / 2 - line;
  FillSys(dc, {x, r.top + line, x + line, r.bottom - line}, COLOR_BTNSHADOW);
  FillSys(dc, {x + line, r.top + line, x + 2 * line, r.bottom - line}, COLOR_BTNHIGHLIGHT);
}

void PaintButton(HDC dc, const ToolbarState& s, int index, RECT r, bool flat) {
  const ToolbarButton& b = s.buttons[static_cast<std::size_t>(index)];
  const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
  const bool pressed = (index == s.pressed && s.pressed_inside) || (b.state & TBSTATE_PRESSED);
  const bool checked = (b.state & TBSTATE_CHECKED) != 0;
  const bool sunk = enabled && (pressed || checked);
  if (checked && !pressed) {
    // A checked button shows a lighter face, as the platform's dithered one does.
    RECT inner = r;
    InflateRect(&inner, -EdgeLine(), -EdgeLine());
    FillSys(dc, inner, COLOR_BTNHIGHLIGHT);
  }
  if (sunk) {
    Frame3d(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  } else if (!flat) {
    RECT edge = r;
    RaisedEdge(dc, &edge);
  } else if (enabled && index == s.hot && s.pressed < 0) {
    Frame3d(dc, r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
  }
  const int shift = sunk ? EdgeLine() : 0;
  const int x = (r.left + r.right - s.bitmap.cx) / 2 + shift;
  const int y = (r.top + r.bottom - s.bitmap.cy) / 2 + shift;
  DrawImage(s.images, b.image, dc, x, y, enabled ? ImageLook::Normal : ImageLook::Disabled);
}

}  // namespace

void PaintToolbar(HWND hwnd, const ToolbarState& s) {
  PaintBuffer paint(hwnd);
  HDC dc = paint.dc();
  const RECT& client = paint.client();
  FillSys(dc, client, COLOR_BTNFACE);
  const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if (!(style & CCS_NODIVIDER)) {
    const int line = EdgeLine();
    FillSys(dc, {client.left, client.top, client.right, client.top + line}, COLOR_BTNSHADOW);
    FillSys(dc, {client.left, client.top + line, client.right, client.top + 2 * line}, COLOR_BTNHIGHLIGHT);
  }
  const bool flat = (style & TBSTYLE_FLAT) != 0;
  for (int i = 0; i < static_cast<int>(s.buttons.size()); ++i) {
    const RECT r = ToolbarButtonRect(hwnd, s, i);
    if (IsRectEmpty(&r)) continue;
    if (s.buttons[static_cast<std::size_t>(i)].style & TBSTYLE_SEP) {
      PaintSeparator(dc, r, flat);
    } else {
      PaintButton(dc, s, i, r, flat);
    }
  }
}

}  // namespace platform::controls
