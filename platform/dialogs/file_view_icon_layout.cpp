#include "platform/dialogs/file_view_icon_layout.h"

#include <algorithm>

#include "platform/controls/paint_buffer.h"
#include "platform/dialogs/file_icons.h"
#include "platform/dialogs/file_view_item_paint.h"
#include "platform/window/scale.h"

namespace platform::dialogs {
namespace {

// In 96-dpi pixels: each is Scaled() where it is used.
constexpr int kMargin = 4;      // around the grid
constexpr int kCellWidth = 100; // the narrowest cell
constexpr int kIconTop = 4;     // above the square
constexpr int kNameGap = 4;     // between the square and the name
constexpr int kNameInset = 2;   // the name's room inside the cell, left, right and below
constexpr int kLinePad = 2;     // added to the font's line height for the name's row
constexpr int kCellPad = 4;     // below the name's row

}  // namespace

void IconLayout::Arrange(SIZE viewport) {
  viewport_ = viewport;
  const int line = controls::LineHeight(host_.Font()) + Scaled(kLinePad);
  cell_ = {std::max(Scaled(kCellWidth), picture_side_ + 2 * Scaled(kMargin)),
           Scaled(kIconTop) + picture_side_ + Scaled(kNameGap) + line + Scaled(kCellPad)};
  columns_ = std::max(1, static_cast<int>((viewport.cx - 2 * Scaled(kMargin)) / cell_.cx));
}

int IconLayout::Extent() const {
  const int rows = (host_.Model().Count() + columns_ - 1) / columns_;
  return 2 * Scaled(kMargin) + rows * cell_.cy;
}

RECT IconLayout::ItemRect(int item) const {
  const int margin = Scaled(kMargin);
  const int left = margin + (item % columns_) * cell_.cx, top = margin + (item / columns_) * cell_.cy;
  return {left, top, left + cell_.cx, top + cell_.cy};
}

int IconLayout::ItemAt(POINT content) const {
  const int margin = Scaled(kMargin);
  if (content.x < margin || content.y < margin) return -1;
  const int column = (content.x - margin) / cell_.cx, row = (content.y - margin) / cell_.cy;
  if (column >= columns_) return -1;
  const int item = row * columns_ + column;
  return item < host_.Model().Count() ? item : -1;
}

std::pair<int, int> IconLayout::ItemsIn(const RECT& content) const {
  const int margin = Scaled(kMargin);
  const int first_row = std::max(0, static_cast<int>((content.top - margin) / cell_.cy));
  const int last_row = std::max(0, static_cast<int>((content.bottom - margin) / cell_.cy));
  return {first_row * columns_, std::min(host_.Model().Count() - 1, (last_row + 1) * columns_ - 1)};
}

int IconLayout::Neighbour(int from, Move move) const {
  const int count = host_.Model().Count();
  if (count == 0) return -1;
  if (from < 0) return 0;
  const int page_rows = std::max(1, static_cast<int>((viewport_.cy - 2 * Scaled(kMargin)) / cell_.cy));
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
  const int top = cell.top + Scaled(kIconTop);
  return {left, top, left + picture_side_, top + picture_side_};
}

RECT IconLayout::NameRoom(const RECT& cell) const {
  const int name_top = cell.top + Scaled(kIconTop) + picture_side_ + Scaled(kNameGap);
  const int inset = Scaled(kNameInset);
  return {cell.left + inset, name_top, cell.right - inset, cell.bottom - inset};
}

void IconLayout::PaintItem(HDC dc, int item, const RECT& rect, ItemLook look) {
  const FolderEntry& entry = host_.Model().At(item);
  const RECT icon = PictureRect(rect);
  DrawFileIcon(dc, IconFor(entry), icon.left, icon.top, IconSize::Large);
  DrawItemName(dc, host_.Font(), entry, NameRoom(rect), NameAlign::Centre, look);
}

}  // namespace platform::dialogs
