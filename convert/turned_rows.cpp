#include "convert/turned_rows.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace vellumark {

bool IsTurningOrientation(int orientation) { return orientation >= 2 && orientation <= 8; }

bool IsSidewaysOrientation(int orientation) { return orientation >= 5 && orientation <= 8; }

TurnedRows::TurnedRows(std::unique_ptr<std::uint8_t[]> stored, std::size_t width, std::size_t height,
                       int channels, int orientation)
    : stored_(std::move(stored)), channels_(channels) {
  const bool sideways = IsSidewaysOrientation(orientation);
  upright_width_ = sideways ? height : width;
  upright_height_ = sideways ? width : height;
  const auto w = static_cast<std::ptrdiff_t>(width);
  const auto h = static_cast<std::ptrdiff_t>(height);
  // Upright (x, y) is stored (sx, sy) = origin + x * along + y * down, in pixels.
  auto at = [w](std::ptrdiff_t sx, std::ptrdiff_t sy) { return sy * w + sx; };
  switch (orientation) {
    case 2:  // mirrored left to right
      origin_ = at(w - 1, 0), along_ = -1, down_ = w;
      break;
    case 3:  // half round
      origin_ = at(w - 1, h - 1), along_ = -1, down_ = -w;
      break;
    case 4:  // mirrored top to bottom
      origin_ = at(0, h - 1), along_ = 1, down_ = -w;
      break;
    case 5:  // the main diagonal: upright (x, y) is stored (y, x)
      origin_ = at(0, 0), along_ = w, down_ = 1;
      break;
    case 6:  // a quarter clockwise: upright (x, y) is stored (y, h - 1 - x)
      origin_ = at(0, h - 1), along_ = -w, down_ = 1;
      break;
    case 7:  // the other diagonal: upright (x, y) is stored (w - 1 - y, h - 1 - x)
      origin_ = at(w - 1, h - 1), along_ = -w, down_ = -1;
      break;
    case 8:  // a quarter anticlockwise: upright (x, y) is stored (w - 1 - y, x)
      origin_ = at(w - 1, 0), along_ = w, down_ = -1;
      break;
    default:
      origin_ = 0, along_ = 1, down_ = w;
      break;
  }
}

void TurnedRows::ReadRow(std::uint8_t* row) {
  if (next_row_ >= upright_height_) throw std::logic_error("no more rows");
  std::ptrdiff_t pixel = origin_ + static_cast<std::ptrdiff_t>(next_row_) * down_;
  ++next_row_;
  const std::size_t channels = static_cast<std::size_t>(channels_);
  for (std::size_t x = 0; x < upright_width_; ++x, pixel += along_) {
    std::memcpy(row + x * channels, stored_.get() + static_cast<std::size_t>(pixel) * channels,
                channels);
  }
}

}  // namespace vellumark
