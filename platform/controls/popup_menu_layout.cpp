// Where a pop-up menu's items lie: rows stacked inside a three-pixel frame, as wide as the
// widest string with room for a mark column on the left and a margin on the right.
#include <algorithm>
#include <string>

#include "platform/controls/notify.h"
#include "platform/controls/paint_buffer.h"
#include "platform/controls/popup_menu.h"
#include "platform/controls/popup_menu_window.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::controls {
namespace {

// In 96-dpi pixels.
constexpr int kFrame = 3;            // the raised edge and one pixel of face inside it
constexpr int kMarkColumn = 18;      // left of the text, where a check mark would go
constexpr int kRightMargin = 24;
constexpr int kSeparatorHeight = 8;
constexpr int kMinTextWidth = 40;
constexpr int kRowPadding = 5;       // added to the font's line height

// The text as drawn: "&" marks are not shown and "&&" is one ampersand.
std::string ShownText(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    shown += text[i];
  }
  return shown;
}

}  // namespace

void LayOutPopupMenu(PopupMenuState* s) {
  HFONT font = FontOrDefault(nullptr);
  const MeasureContext measure(font);
  const int row = LineHeight(font) + Scaled(kRowPadding);
  int text_width = Scaled(kMinTextWidth);
  for (const MenuItem& item : s->items) {
    if (item.IsSeparator()) continue;
    const std::string shown = ShownText(item.text);
    text_width = std::max(text_width, measure.Width(shown.c_str(), static_cast<int>(shown.size())));
  }
  const int inner_width = Scaled(kMarkColumn) + text_width + Scaled(kRightMargin);
  const int frame = Scaled(kFrame);
  s->rects.clear();
  int top = frame;
  for (const MenuItem& item : s->items) {
    const int height = item.IsSeparator() ? Scaled(kSeparatorHeight) : row;
    s->rects.push_back({frame, top, frame + inner_width, top + height});
    top += height;
  }
  s->size = {inner_width + 2 * frame, top + frame};
}

int PopupMenuItemAt(const PopupMenuState& s, POINT point) {
  for (std::size_t i = 0; i < s.rects.size(); ++i) {
    const RECT& r = s.rects[i];
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int PopupMenuTextLeft() { return Scaled(kMarkColumn); }

}  // namespace platform::controls

BOOL GetMenuItemRect(HWND, HMENU menu, UINT position, LPRECT rect) {
  using namespace platform::controls;
  HWND window = MenuWindowOf(menu);
  auto* s = window ? reinterpret_cast<PopupMenuState*>(GetWindowLongPtrA(window, 0)) : nullptr;
  if (!s || !rect || position >= s->rects.size()) return FALSE;
  *rect = s->rects[position];
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(rect), 2);
  return TRUE;
}
