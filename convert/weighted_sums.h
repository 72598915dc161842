// The sums of the area-averaging scaling, with the image library's rounding.
//
// Each 8-bit sample counts as sample x 257 (its 16-bit value). A sum starts from 0 and adds one
// weighted term at a time, every product and every sum rounded on its own, in plan order, so
// that it is the library's sum to the bit. Processors with AVX2 form four sums at a time, and
// those with AVX-512 eight, with the very same operations; nothing here is fused or reordered
// (these files are compiled without contraction of multiply-adds).
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/scale_plan.h"

namespace vellumark {

// line[i] = weights[0] x rows[0][i] + weights[1] x rows[1][i] + ..., for `count` samples and
// `terms` rows.
void SumWeightedRows(double* line, const std::uint8_t* const* rows, const double* weights,
                     std::size_t terms, std::size_t count);

// out[t] = the sum of plan's terms for output column t over `line`, rounded to a 16-bit sample,
// for each of `channels` interleaved channels (1 or 3). For 3 channels `line` must hold one
// double more than its pixels: the sums read four lanes at a time.
void SumWeightedColumns(std::uint16_t* out, const double* line, const ScalePlan& plan,
                        int channels);

// The library's rounding of a sum to a 16-bit sample: 0 below 0 (and for NaN), 65535 from 65535
// up, else to nearest with halves up.
inline std::uint16_t RoundToSample(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 65535.0) return 65535;
  return static_cast<std::uint16_t>(value + 0.5);
}

}  // namespace vellumark
