#include "convert/area_scaler.h"

#include <algorithm>

#include "convert/weighted_sums.h"

namespace vellumark {

std::optional<AreaScaler> AreaScaler::Make(std::size_t source_width, std::size_t source_height,
                                           int channels, std::size_t width, std::size_t height) {
  if (source_width == 0 || source_height == 0 || width == 0 || height == 0 ||
      (channels != 1 && channels != 3)) {
    return std::nullopt;
  }
  std::optional<ScalePlan> columns = PlanColumns(source_width, width);
  if (!columns) return std::nullopt;
  return AreaScaler(source_width, channels, PlanRows(source_height, height), std::move(*columns));
}

AreaScaler::AreaScaler(std::size_t source_width, int channels, ScalePlan rows, ScalePlan columns)
    : source_width_(source_width),
      channels_(channels),
      rows_(std::move(rows)),
      columns_(std::move(columns)),
      rows_held_(1) {
  // An output row's terms name consecutive source rows, the first perhaps shared with the
  // output row before.
  for (std::size_t y = 0; y < rows_.lines(); ++y) {
    const std::size_t first = rows_.terms[rows_.begin(y)].line;
    const std::size_t last = rows_.terms[rows_.ends[y] - 1].line;
    rows_held_ = std::max(rows_held_, last - first + 1);
  }
}

ScaledPixels AreaScaler::Scale(RowSource& rows) const {
  const std::size_t width = columns_.lines();
  const std::size_t height = rows_.lines();
  ScaledPixels scaled{width, height, channels_, {}};
  scaled.samples.resize(width * height * channels_);

  // Source rows live in a ring: row r in slot r % rows_held_, read just before the first output
  // row that needs it, and kept while later output rows still do.
  const std::size_t count = source_width_ * channels_;
  std::vector<std::uint8_t> ring(rows_held_ * count);
  auto slot = [&](std::size_t row) { return ring.data() + (row % rows_held_) * count; };
  std::size_t rows_read = 0;

  std::vector<double> line(count + 1, 0.0);  // one more: the colour sums read four lanes
  std::vector<const std::uint8_t*> term_rows;
  std::vector<double> term_weights;
  for (std::size_t y = 0; y < height; ++y) {
    term_rows.clear();
    term_weights.clear();
    for (std::size_t k = rows_.begin(y); k < rows_.ends[y]; ++k) {
      const std::size_t row = rows_.terms[k].line;
      for (; rows_read <= row; ++rows_read) rows.ReadRow(slot(rows_read));
      term_rows.push_back(slot(row));
      term_weights.push_back(rows_.terms[k].weight);
    }
    SumWeightedRows(line.data(), term_rows.data(), term_weights.data(), term_rows.size(), count);
    SumWeightedColumns(scaled.samples.data() + y * width * channels_, line.data(), columns_,
                       channels_);
  }
  return scaled;
}

}  // namespace vellumark
