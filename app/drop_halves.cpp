#include "app/drop_halves.h"

#include <cstring>

namespace vellumark {
namespace {

// Space between a half's edge and its frame, in pixels at 96 dpi.
constexpr int kMargin = 8;

void PaintHalf(CDC& dc, RECT area, const char* label, bool under_pointer) {
  dc.FillSolidRect(&area, GetSysColor(under_pointer ? COLOR_BTNFACE : COLOR_WINDOW));
  const int margin = MulDiv(kMargin, static_cast<int>(GetDpiForSystem()), 96);
  RECT frame{area.left + margin, area.top + margin, area.right - margin, area.bottom - margin};
  if (frame.right <= frame.left || frame.bottom <= frame.top) return;
  const COLORREF edge = GetSysColor(COLOR_BTNSHADOW);
  dc.Draw3dRect(&frame, edge, edge);
  dc.DrawText(label, static_cast<int>(std::strlen(label)), &frame,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

DropHalf DropHalfAt(int client_width, POINT point) {
  return point.x < client_width / 2 ? DropHalf::kGray : DropHalf::kColour;
}

void PaintDropHalves(CDC& dc, const RECT& client, DropHalf under_pointer) {
  const LONG middle = client.left + (client.right - client.left) / 2;
  const int old_mode = dc.SetBkMode(TRANSPARENT);
  PaintHalf(dc, {client.left, client.top, middle, client.bottom}, "Gray EPS",
            under_pointer == DropHalf::kGray);
  PaintHalf(dc, {middle, client.top, client.right, client.bottom}, "Colour EPS",
            under_pointer == DropHalf::kColour);
  dc.SetBkMode(old_mode);
}

}  // namespace vellumark
