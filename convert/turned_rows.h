// The rows of a picture turned upright, read out of the picture as it is stored: the eight
// orientations of the EXIF and TIFF tag, numbered as the tag numbers them (1 upright, 2 mirrored
// left to right, 3 turned half round, 4 mirrored top to bottom, 5 mirrored along the main
// diagonal, 6 turned a quarter clockwise to stand upright, 7 mirrored along the other diagonal,
// 8 turned a quarter anticlockwise), exactly as the image library's auto-orientation turns them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "convert/area_scaler.h"
#include "convert/large_block_memory.h"

namespace vellumark {

// Whether the tag's value is one of the eight; 0 (undefined) and 1 need no turn.
bool IsTurningOrientation(int orientation);
// Whether the orientation trades width and height (5 to 8).
bool IsSidewaysOrientation(int orientation);

// Serves the upright picture's rows, top to bottom, from a stored picture of width x height
// pixels of `channels` interleaved 8-bit samples, rows top to bottom. A picture turned a quarter
// has its upright rows in the stored columns; they are gathered a band of rows at a time, so that
// each stored row is visited once a band rather than once a row.
class TurnedRows final : public RowSource {
 public:
  TurnedRows(LargeBlock stored, std::size_t width, std::size_t height,
             int channels, int orientation);

  std::size_t width() const { return upright_width_; }
  std::size_t height() const { return upright_height_; }

  void ReadRow(std::uint8_t* row) override;

 private:
  void GatherBand();

  LargeBlock stored_;
  int channels_;
  std::size_t upright_width_;
  std::size_t upright_height_;
  // Where the upright picture's first pixel is in `stored_`, and the steps (in pixels, maybe
  // negative) to the next pixel of a row and to the first pixel of the next row.
  std::ptrdiff_t origin_ = 0;
  std::ptrdiff_t along_ = 1;
  std::ptrdiff_t down_ = 0;
  std::size_t next_row_ = 0;
  // For a picture turned a quarter: the upright rows from band_first_ on, gathered together.
  std::unique_ptr<std::uint8_t[]> band_;
  std::size_t band_first_ = 0;
  std::size_t band_rows_ = 0;
};

}  // namespace vellumark
