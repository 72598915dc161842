// How a pop-up menu looks, in the classic theme's menu colours: a raised frame, strings in the
// menu text colour, the highlighted one on the highlight colour, greyed ones engraved, and
// separators as an etched line across the row.
#include "platform/controls/notify.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/popup_menu_window.h"
#include "platform/controls/theme.h"
#include "platform/gdi/gdi.h"

namespace platform::controls {

void PaintPopupMenu(HWND hwnd, const PopupMenuState& s) {
  PaintBuffer paint(hwnd);
  HDC dc = paint.dc();
  RECT frame = paint.client();
  FillSys(dc, frame, COLOR_MENU);
  RaisedEdge(dc, &frame);
  for (std::size_t i = 0; i < s.items.size() && i < s.rects.size(); ++i) {
    const MenuItem& item = s.items[i];
    const RECT& row = s.rects[i];
    if (item.IsSeparator()) {
      const int line = EdgeLine();
      const int middle = (row.top + row.bottom) / 2 - line;
      FillSys(dc, {row.left + line, middle, row.right - line, middle + line}, COLOR_BTNSHADOW);
      FillSys(dc, {row.left + line, middle + line, row.right - line, middle + 2 * line}, COLOR_BTNHIGHLIGHT);
      continue;
    }
    const bool hot = static_cast<int>(i) == s.hot;
    if (hot) FillSys(dc, row, COLOR_HIGHLIGHT);
    RECT text = row;
    text.left += PopupMenuTextLeft();
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    ControlText(dc, nullptr, item.text.c_str(), text, format,
                item.IsChoosable() ? Enabled::Yes : Enabled::No,
                GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  }
}

}  // namespace platform::controls
