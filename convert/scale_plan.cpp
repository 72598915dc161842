#include "convert/scale_plan.h"

// The remainders must be rounded exactly as the library rounds them; this file is compiled
// without contraction of multiply-adds, like every file that does the scaling's arithmetic.

namespace vellumark {

ScalePlan PlanRows(std::size_t source, std::size_t target) {
  ScalePlan plan;
  if (source == target) {
    // The library copies each row as it is, which a single weight of 1 reproduces.
    for (std::size_t y = 0; y < target; ++y) {
      plan.terms.push_back({static_cast<std::uint32_t>(y), 1.0});
      plan.ends.push_back(plan.terms.size());
    }
    return plan;
  }
  // An output row collects whole source rows while they fit in what is left of it, then the
  // part of the next row that fills it; a row split that way is used again by the next output
  // row. When the rows run out, the last one read stands in.
  const double ratio = static_cast<double>(target) / static_cast<double>(source);
  std::size_t rows_read = 0;
  std::uint32_t current = 0;
  bool next_row = true;
  double span = 1.0;
  double scale = ratio;
  auto read_row = [&] { current = static_cast<std::uint32_t>(rows_read++); };
  for (std::size_t y = 0; y < target; ++y) {
    while (scale < span) {
      if (next_row && rows_read < source) read_row();
      plan.terms.push_back({current, scale});
      span -= scale;
      scale = ratio;
      next_row = true;
    }
    if (next_row && rows_read < source) {
      read_row();
      next_row = false;
    }
    plan.terms.push_back({current, span});
    scale -= span;
    if (scale <= 0) {
      scale = ratio;
      next_row = true;
    }
    span = 1.0;
    plan.ends.push_back(plan.terms.size());
  }
  return plan;
}

std::optional<ScalePlan> PlanColumns(std::size_t source, std::size_t target) {
  // An output column collects source columns from where the previous one was written until it
  // is written itself: in parts where a source column straddles two output columns, several
  // times over when one source column covers several output columns.
  const double ratio = static_cast<double>(target) / static_cast<double>(source);
  std::vector<std::vector<ScalePlan::Term>> columns(target);
  std::vector<bool> written(target, false);
  std::vector<ScalePlan::Term> open;
  std::size_t t = 0;
  bool next_column = false;
  double span = 1.0;
  auto write = [&] {
    if (t >= target) return false;
    columns[t] = open;
    written[t] = true;
    return true;
  };
  for (std::size_t x = 0; x < source; ++x) {
    const auto column = static_cast<std::uint32_t>(x);
    double scale = ratio;
    while (scale >= span) {
      if (next_column) {
        open.clear();
        ++t;
      }
      open.push_back({column, span});
      if (!write()) return std::nullopt;
      scale -= span;
      span = 1.0;
      next_column = true;
    }
    if (scale > 0) {
      if (next_column) {
        open.clear();
        next_column = false;
        ++t;
      }
      open.push_back({column, scale});
      span -= scale;
    }
  }
  // What is left of the last output column is filled from the last source column.
  if (span > 0) open.push_back({static_cast<std::uint32_t>(source - 1), span});
  if (!next_column && t < target) write();

  ScalePlan plan;
  for (std::size_t column = 0; column < target; ++column) {
    if (!written[column]) return std::nullopt;
    plan.terms.insert(plan.terms.end(), columns[column].begin(), columns[column].end());
    plan.ends.push_back(plan.terms.size());
  }
  return plan;
}

}  // namespace vellumark
