// The large-icon layout: a grid of cells, each a large icon with the name below it (cut with an
// ellipsis), filled row by row and scrolled up and down.
#pragma once

#include "platform/dialogs/file_view_layout.h"

namespace platform::dialogs {

class IconLayout : public FileViewLayout {
 public:
  IconLayout(FileViewHost& host, UINT command) : host_(host), command_(command) {}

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

 private:
  FileViewHost& host_;
  UINT command_;
  SIZE viewport_{};
  SIZE cell_{96, 64};
  int columns_ = 1;
};

}  // namespace platform::dialogs
