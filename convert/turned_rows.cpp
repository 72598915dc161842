#include "convert/turned_rows.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vellumark {

namespace {

// Upright rows gathered at a time from a picture turned a quarter: this many neighbouring pixels
// of a stored row (48 bytes of colour) are one or two cache lines.
constexpr std::size_t kBandRows = 16;

}  // namespace

bool IsTurningOrientation(int orientation) { return orientation >= 2 && orientation <= 8; }

bool IsSidewaysOrientation(int orientation) { return orientation >= 5 && orientation <= 8; }

TurnedRows::TurnedRows(LargeBlock stored, std::size_t width, std::size_t height,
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

void TurnedRows::GatherBand() {
  band_first_ = next_row_;
  band_rows_ = std::min(kBandRows, upright_height_ - band_first_);
  if (!band_) band_.reset(new std::uint8_t[kBandRows * upright_width_ * channels_]);
  const std::size_t channels = static_cast<std::size_t>(channels_);
  const std::size_t row_bytes = upright_width_ * channels;
  const std::uint8_t* stored = stored_.get();
  // Upright pixel (x, band_first_ + k) is stored at first + x * along_ + k * down_, and down_ is
  // one pixel either way: the band's pixels of one x lie side by side in one stored row.
  const std::ptrdiff_t first = origin_ + static_cast<std::ptrdiff_t>(band_first_) * down_;
  for (std::size_t x = 0; x < upright_width_; ++x) {
    const std::ptrdiff_t at = first + static_cast<std::ptrdiff_t>(x) * along_;
    std::uint8_t* to = band_.get() + x * channels;
    for (std::size_t k = 0; k < band_rows_; ++k, to += row_bytes) {
      const std::uint8_t* from = stored + (at + static_cast<std::ptrdiff_t>(k) * down_) * channels_;
      for (std::size_t c = 0; c < channels; ++c) to[c] = from[c];
    }
  }
}

void TurnedRows::ReadRow(std::uint8_t* row) {
  if (next_row_ >= upright_height_) throw std::logic_error("no more rows");
  const std::size_t row_bytes = upright_width_ * channels_;
  if (down_ == 1 || down_ == -1) {  // turned a quarter: the rows come from bands
    if (band_rows_ == 0 || next_row_ >= band_first_ + band_rows_) GatherBand();
    std::memcpy(row, band_.get() + (next_row_ - band_first_) * row_bytes, row_bytes);
    ++next_row_;
    return;
  }
  const std::ptrdiff_t first = origin_ + static_cast<std::ptrdiff_t>(next_row_) * down_;
  ++next_row_;
  const std::uint8_t* stored = stored_.get();
  if (along_ == 1) {  // a stored row as it is
    std::memcpy(row, stored + first * channels_, row_bytes);
    return;
  }
  // A stored row backwards, one pixel at a time.
  std::ptrdiff_t pixel = first;
  for (std::size_t x = 0; x < upright_width_; ++x, pixel += along_, row += channels_) {
    const std::uint8_t* from = stored + pixel * channels_;
    for (int c = 0; c < channels_; ++c) row[c] = from[c];
  }
}

}  // namespace vellumark
