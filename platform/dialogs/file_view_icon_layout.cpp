#include "platform/dialogs/file_view_icon_layout.h"

#include <algorithm>

#include "platform/controls/paint_buffer.h"
#include "platform/dialogs/file_icons.h"
#include "platform/dialogs/file_view_item_paint.h"

namespace platform::dialogs {
namespace {

constexpr int kMargin = 4;
constexpr int kCellWidth = 100;
constexpr int kIconTop = 4;
constexpr int kNameGap = 4;

}  // namespace

void IconLayout::Arrange(SIZE viewport) {
  viewport_ = viewport;
  const int line = controls::LineHeight(host_.Font()) + 2;
  cell_ = {std::max(kCellWidth, picture_side_ + 2 * kMargin),
           kIconTop + picture_side_ + kNameGap + line + 4};
  columns_ = std::max(1, static_cast<int>((viewport.cx - 2 * kMargin) / cell_.cx));
}

int IconLayout::Extent() const {
  const int rows = (host_.Model().Count() + columns_ - 1) / columns_;
  return 2 * kMargin + rows * cell_.cy;
}

RECT IconLayout::ItemRect(int item) const {
  const int left = kMargin + (item % columns_) * cell_.cx, top = kMargin + (item / columns_) * cell_.cy;
  return {left, top, left + cell_.cx, top + cell_.cy};
}

int IconLayout::ItemAt(POINT content) const {
  if (content.x < kMargin || content.y < kMargin) return -1;
  const int column = (content.x - kMargin) / cell_.cx, row = (content.y - kMargin) / cell_.cy;
  if (column >= columns_) return -1;
  const int item = row * columns_ + column;
  return item < host_.Model().Count() ? item : -1;
}

std::pair<int, int> IconLayout::ItemsIn(const RECT& content) const {
  const int first_row = std::max(0, static_cast<int>((content.top - kMargin) / cell_.cy));
  const int last_row = std::max(0, static_cast<int>((content.bottom - kMargin) / cell_.cy));
  return {first_row * columns_, std::min(host_.Model().Count() - 1, (last_row + 1) * columns_ - 1)};
}

int IconLayout::Neighbour(int from, Move move) const {
  const int count = host_.Model().Count();
  if (count == 0) return -1;
  if (from < 0) return 0;
  const int page_rows = std::max(1, static_cast<int>((viewport_.cy - 2 * kMargin) / cell_.cy));
  int to = from;
  switch (move) {
    case Move::Left: to = from - 1; break;
    case Move::Right: to = from + 1; break;
    case Move::Up: to = from - columns_; break;
    case Move::Down: to = from + columns_; break;
    case Move::PageBack: to = from - columns_ * page_rows; break;
    case Move::PageForward: to = from + columns_ * page_rows; break;
  }
  // Up from the first row and down from the last stay put rather than jumping sideways.
  if ((move == Move::Up || move == Move::Down) && (to < 0 || to >= count)) return from;
  return std::clamp(to, 0, count - 1);
}

RECT IconLayout::PictureRect(const RECT& cell) const {
  const int left = cell.left + (cell.right - cell.left - picture_side_) / 2;
  return {left, cell.top + kIconTop, left + picture_side_, cell.top + kIconTop + picture_side_};
}

RECT IconLayout::NameRoom(const RECT& cell) const {
  const int name_top = cell.top + kIconTop + picture_side_ + kNameGap;
  return {cell.left + 2, name_top, cell.right - 2, cell.bottom - 2};
}

void IconLayout::PaintItem(HDC dc, int item, const RECT& rect, ItemLook look) {
  const FolderEntry& entry = host_.Model().At(item);
  const RECT icon = PictureRect(rect);
  DrawFileIcon(dc, IconFor(entry), icon.left, icon.top, kLargeIconSize);
  DrawItemName(dc, host_.Font(), entry, NameRoom(rect), NameAlign::Centre, look);
}

}  // namespace platform::dialogs
