// Area-averaging scaling of a picture that arrives one 8-bit row at a time, into a picture of
// 16-bit samples, holding only the few source rows that the current output row covers.
//
// The result is that of ImageMagick's ScaleImage on the same picture loaded whole in 16-bit
// samples (without transparency), to the bit: the same weights (scale_plan.h), the same sums
// with the same rounding (weighted_sums.h). The tests compare it with the library's scaling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "convert/scale_plan.h"

namespace vellumark {

// Delivers the source picture's rows, top to bottom: width x channels samples each, channels
// interleaved.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // Writes the next row to `row`.
  virtual void ReadRow(std::uint8_t* row) = 0;
};

// A scaled picture: `height` rows of `width` x `channels` 16-bit samples, channels interleaved.
struct ScaledPixels {
  std::size_t width = 0;
  std::size_t height = 0;
  int channels = 0;
  std::vector<std::uint16_t> samples;

  const std::uint16_t* Row(std::size_t y) const { return samples.data() + y * width * channels; }
};

// One scaling from a source size to an output size, for 1 (gray) or 3 (RGB) channels.
class AreaScaler {
 public:
  // Empty when a size is 0, `channels` is neither 1 nor 3, or the library's own scaling would
  // not give a reproducible result for these sizes (see PlanColumns).
  static std::optional<AreaScaler> Make(std::size_t source_width, std::size_t source_height,
                                        int channels, std::size_t width, std::size_t height);

  // Scales the rows that `rows` delivers. Reads no more than the source's height; it may read
  // fewer when the sums end before the last row, as the library's scaling does.
  ScaledPixels Scale(RowSource& rows) const;

 private:
  AreaScaler(std::size_t source_width, int channels, ScalePlan rows, ScalePlan columns);

  std::size_t source_width_;
  int channels_;
  ScalePlan rows_;
  ScalePlan columns_;
  std::size_t rows_held_;  // the most source rows one output row covers
};

}  // namespace vellumark
