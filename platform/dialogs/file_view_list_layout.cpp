#include "platform/dialogs/file_view_list_layout.h"

#include <algorithm>

#include "platform/controls/paint_buffer.h"
#include "platform/dialogs/file_icons.h"
#include "platform/dialogs/file_view_item_paint.h"
#include "platform/window/scale.h"

namespace platform::dialogs {
namespace {

// In 96-dpi pixels: each is Scaled() where it is used.
constexpr int kMargin = 2;       // around the columns
constexpr int kIconGap = 3;      // between the icon and the name
constexpr int kColumnGap = 10;   // after the name
constexpr int kMinColumn = 90;
constexpr int kMaxColumn = 320;
constexpr int kRowPad = 2;       // added to the taller of the icon and the line
constexpr int kNamePad = 4;      // the room DrawItemName takes around a name
constexpr int kNameInset = 1;    // the name's room inside the row, above and below

}  // namespace

void ListLayout::Arrange(SIZE viewport) {
  viewport_ = viewport;
  const int icon = IconSide(IconSize::Small), margin = Scaled(kMargin);
  row_height_ = std::max(icon, controls::LineHeight(host_.Font())) + Scaled(kRowPad);
  rows_ = std::max(1, static_cast<int>((viewport.cy - 2 * margin) / row_height_));
  const int widest = WidestName(host_.Font(), host_.Model());
  const int wanted = icon + Scaled(kIconGap) + widest + Scaled(kNamePad) + Scaled(kColumnGap);
  // A column never gets wider than the view, so that one always fits.
  const int least = Scaled(kMinColumn);
  const int most = std::max(least, std::min<int>(Scaled(kMaxColumn), viewport.cx - 2 * margin));
  column_width_ = std::clamp(wanted, least, most);
}

int ListLayout::Columns() const {
  const int count = host_.Model().Count();
  return (count + rows_ - 1) / rows_;
}

int ListLayout::Extent() const { return 2 * Scaled(kMargin) + Columns() * column_width_; }

RECT ListLayout::ItemRect(int item) const {
  const int column = item / rows_, row = item % rows_;
  const int margin = Scaled(kMargin);
  const int left = margin + column * column_width_, top = margin + row * row_height_;
  return {left, top, left + column_width_ - Scaled(kColumnGap) / 2, top + row_height_};
}

int ListLayout::ItemAt(POINT content) const {
  const int margin = Scaled(kMargin);
  if (content.x < margin || content.y < margin) return -1;
  const int column = (content.x - margin) / column_width_;
  const int row = (content.y - margin) / row_height_;
  if (row >= rows_) return -1;
  const int item = column * rows_ + row;
  if (item >= host_.Model().Count()) return -1;
  const RECT r = ItemRect(item);
  return content.x < r.right ? item : -1;
}

std::pair<int, int> ListLayout::ItemsIn(const RECT& content) const {
  const int margin = Scaled(kMargin);
  const int first_column = std::max(0, static_cast<int>((content.left - margin) / column_width_));
  const int last_column = std::max(0, static_cast<int>((content.right - margin) / column_width_));
  const int last = std::min(host_.Model().Count() - 1, (last_column + 1) * rows_ - 1);
  return {first_column * rows_, last};
}

int ListLayout::Neighbour(int from, Move move) const {
  const int count = host_.Model().Count();
  if (count == 0) return -1;
  if (from < 0) return 0;
  const int page_columns = std::max(1, static_cast<int>((viewport_.cx - 2 * Scaled(kMargin)) / column_width_));
  int to = from;
  switch (move) {
    case Move::Up: to = from - 1; break;
    case Move::Down: to = from + 1; break;
    case Move::Left: to = from - rows_; break;
    case Move::Right: to = from + rows_; break;
    case Move::PageBack: to = from - rows_ * page_columns; break;
    case Move::PageForward: to = from + rows_ * page_columns; break;
  }
  return std::clamp(to, 0, count - 1);
}

void ListLayout::PaintItem(HDC dc, int item, const RECT& rect, ItemLook look) {
  const FolderEntry& entry = host_.Model().At(item);
  const int icon = IconSide(IconSize::Small), inset = Scaled(kNameInset);
  const int icon_top = rect.top + (rect.bottom - rect.top - icon) / 2;
  DrawFileIcon(dc, IconFor(entry), rect.left, icon_top, IconSize::Small);
  const RECT room{rect.left + icon + Scaled(kIconGap), rect.top + inset, rect.right, rect.bottom - inset};
  DrawItemName(dc, host_.Font(), entry, room, NameAlign::Left, look);
}

}  // namespace platform::dialogs
