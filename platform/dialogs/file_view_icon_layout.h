// The large-icon layout: a grid of cells, each a large icon with the name below it (cut with an
// ellipsis), filled row by row and scrolled up and down. The thumbnail layout is this grid with
// a larger square above each name.
#pragma once

#include "platform/dialogs/file_icons.h"
#include "platform/dialogs/file_view_layout.h"

namespace platform::dialogs {

class IconLayout : public FileViewLayout {
 public:
  // `picture_side`: the square above each name, in the screen's pixels.
  IconLayout(FileViewHost& host, UINT command, int picture_side = IconSide(IconSize::Large))
      : host_(host), command_(command), picture_side_(picture_side) {}

  UINT Command() const override { return command_; }
  ScrollAxis Axis() const override { return ScrollAxis::Vertical; }
  void Arrange(SIZE viewport) override;
  int Extent() const override;
  int LineStep() const override { return cell_.cy; }
  RECT ItemRect(int item) const override;
  int ItemAt(POINT content) const override;
  std::pair<int, int> ItemsIn(const RECT& content) const override;
  int Neighbour(int from, Move move) const override;
  void PaintItem(HDC dc, int item, const RECT& rect, ItemLook look) override;

 protected:
  // The square above the name in the cell at `cell`, and the room for the name below it.
  RECT PictureRect(const RECT& cell) const;
  RECT NameRoom(const RECT& cell) const;

  FileViewHost& host_;

 private:
  UINT command_;
  int picture_side_;
  SIZE viewport_{};
  SIZE cell_{96, 64};
  int columns_ = 1;
};

}  // namespace platform::dialogs
