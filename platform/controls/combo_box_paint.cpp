// How a drop-down list combo box looks: a sunken white field with the chosen item (in the
// highlight colours with a focus frame while it has the focus and is closed) and a raised
// arrow button on the right that is drawn pressed while the list is open.
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/notify.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::controls {

void PaintComboBox(HWND hwnd, const ComboState& s) {
  PaintBuffer paint(hwnd);
  HDC dc = paint.dc();
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  RECT inner = paint.client();
  SunkenEdge(dc, &inner);
  FillSys(dc, inner, enabled ? COLOR_WINDOW : COLOR_BTNFACE);

  RECT button = inner;
  button.left = std::max(inner.left, inner.right - ScrollBarWidth());
  RECT face = button;
  ButtonFace(dc, &face, s.dropped ? ButtonLook::Pushed : ButtonLook::Raised, false);
  if (s.dropped) OffsetRect(&face, EdgeLine(), EdgeLine());
  DownArrow(dc, face, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);

  const int gap = EdgeLine();
  RECT field{inner.left + gap, inner.top + gap, button.left - gap, inner.bottom - gap};
  if (field.right <= field.left) return;
  const bool highlighted = enabled && s.focused && !s.dropped;
  if (highlighted) FillSys(dc, field, COLOR_HIGHLIGHT);
  const ListBoxState* list = ListBoxStateOf(s.list);
  const ListItem* item = list ? list->model.At(s.selection) : nullptr;
  if (item) {
    RECT text = field;
    text.left += Scaled(2);
    const COLORREF color = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    ControlText(dc, s.font, item->text.c_str(), text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                enabled ? Enabled::Yes : Enabled::No, color);
  }
  if (highlighted) DrawFocusRect(dc, &field);
}

}  // namespace platform::controls
