// Which source lines, with which weights, make each output line of an area-averaging scaling.
//
// ImageMagick's ScaleImage walks the rows and, within each row, the columns with running
// remainders (`scale`, what is left of a source line; `span`, what is left of an output line),
// so its weights carry the rounding of those remainders. They depend only on the two sizes: the
// planners below replay the library's two loops once and record every weight it would use, in
// its order, so that the sums can then be formed with exactly its operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vellumark {

struct ScalePlan {
  struct Term {
    std::uint32_t line;  // source row or column
    double weight;
  };
  std::vector<Term> terms;        // output line after output line, each in the library's order
  std::vector<std::size_t> ends;  // one past the last term of each output line

  std::size_t lines() const { return ends.size(); }
  std::size_t begin(std::size_t line) const { return line == 0 ? 0 : ends[line - 1]; }
};

// The rows of `source` rows scaled to `target` rows (both nonzero). Rows are used in order; the
// last ones may not be used at all.
ScalePlan PlanRows(std::size_t source, std::size_t target);

// The columns of `source` columns scaled to `target` columns (both nonzero). Empty when the
// library's loop, with its rounding, would leave an output column unwritten or write past the
// last one: its result then depends on memory left over from elsewhere, which no plan can give.
std::optional<ScalePlan> PlanColumns(std::size_t source, std::size_t target);

}  // namespace vellumark
