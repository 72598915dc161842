// The list layout (view command 28715): small icons with their names, in columns that run top
// to bottom and scroll sideways, all as wide as the widest name allows (long names are cut).
#pragma once

#include "platform/dialogs/file_view_layout.h"

namespace platform::dialogs {

class ListLayout : public FileViewLayout {
 public:
  static constexpr UINT kCommand = 28715;

  explicit ListLayout(FileViewHost& host) : host_(host) {}

  UINT Command() const override { return kCommand; }
  ScrollAxis Axis() const override { return ScrollAxis::Horizontal; }
  void Arrange(SIZE viewport) override;
  int Extent() const override;
  int LineStep() const override { return column_width_; }
  RECT ItemRect(int item) const override;
  int ItemAt(POINT content) const override;
  std::pair<int, int> ItemsIn(const RECT& content) const override;
  int Neighbour(int from, Move move) const override;
  void PaintItem(HDC dc, int item, const RECT& rect, ItemLook look) override;

 private:
  int Columns() const;

  FileViewHost& host_;
  SIZE viewport_{};
  int row_height_ = 18;
  int column_width_ = 120;
  int rows_ = 1;  // items per column
};

}  // namespace platform::dialogs
