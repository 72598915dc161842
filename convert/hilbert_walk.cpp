#include "convert/hilbert_walk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace vellumark {

// The library's recursion, direction by direction (its West curve starts by going east, and so
// on: the names are its own).
const HilbertWalk::Part HilbertWalk::kParts[4][4] = {
    /* kWest  */ {{kNorth, kEast}, {kWest, kSouth}, {kWest, kWest}, {kSouth, kStay}},
    /* kEast  */ {{kSouth, kWest}, {kEast, kNorth}, {kEast, kEast}, {kNorth, kStay}},
    /* kNorth */ {{kWest, kSouth}, {kNorth, kEast}, {kNorth, kNorth}, {kEast, kStay}},
    /* kSouth */ {{kEast, kNorth}, {kSouth, kWest}, {kSouth, kSouth}, {kWest, kStay}},
};

const HilbertWalk::Direction HilbertWalk::kSteps[4][3] = {
    /* kWest  */ {kEast, kSouth, kWest},
    /* kEast  */ {kWest, kNorth, kEast},
    /* kNorth */ {kSouth, kEast, kNorth},
    /* kSouth */ {kNorth, kWest, kSouth},
};

namespace {

// Levels up to 62 cover any picture an address space can hold.
constexpr int kMaxLevel = 62;

// Adds to `into` the cells of a part that starts at (x, y) relative to the whole.
void Include(CurveExtent& into, std::int64_t x, std::int64_t y, const CurveExtent& part) {
  into.min_x = std::min(into.min_x, x + part.min_x);
  into.min_y = std::min(into.min_y, y + part.min_y);
  into.max_x = std::max(into.max_x, x + part.max_x);
  into.max_y = std::max(into.max_y, y + part.max_y);
}

}  // namespace

int HilbertWalk::Depth(std::size_t columns, std::size_t rows) {
  const std::size_t longest = std::max(columns, rows);
  int depth = 1;
  for (std::size_t i = longest; i != 0; i >>= 1) ++depth;
  if ((std::size_t{1} << depth) < longest) ++depth;
  return depth;
}

const HilbertWalk::ExtentTable* HilbertWalk::Extents() {
  // Worked out once per process from the recursion itself; every picture shares the table.
  static const auto table = [] {
    auto extents = std::make_unique<ExtentTable[]>(kMaxLevel + 1);
    auto& at = extents;
    auto step = [](Direction d, std::int64_t& x, std::int64_t& y) {
      x += d == kEast ? 1 : d == kWest ? -1 : 0;
      y += d == kSouth ? 1 : d == kNorth ? -1 : 0;
    };
    for (int d = 0; d < 4; ++d) {
      CurveExtent& e = at[1][d];
      std::int64_t x = 0, y = 0;
      for (Direction s : kSteps[d]) {
        Include(e, x, y, CurveExtent{});
        step(s, x, y);
      }
      e.end_x = x;
      e.end_y = y;
    }
    for (int level = 2; level <= kMaxLevel; ++level) {
      for (int d = 0; d < 4; ++d) {
        CurveExtent e;
        e.min_x = e.min_y = INT64_MAX;
        e.max_x = e.max_y = INT64_MIN;
        std::int64_t x = 0, y = 0;
        for (const Part& part : kParts[d]) {
          const CurveExtent& sub = at[level - 1][part.curve];
          Include(e, x, y, sub);
          x += sub.end_x;
          y += sub.end_y;
          if (part.step != kStay) {
            Include(e, x, y, CurveExtent{});
            step(part.step, x, y);
          }
        }
        e.end_x = x;
        e.end_y = y;
        at[level][d] = e;
      }
    }
    return extents;
  }();
  return table.get();
}

bool HilbertWalk::Outside(const CurveExtent& extent) const {
  return x_ + extent.max_x < 0 || x_ + extent.min_x >= columns_ || y_ + extent.max_y < 0 ||
         y_ + extent.min_y >= rows_;
}

bool HilbertWalk::Inside(const CurveExtent& extent) const {
  return x_ + extent.min_x >= 0 && x_ + extent.max_x < columns_ && y_ + extent.min_y >= 0 &&
         y_ + extent.max_y < rows_;
}

}  // namespace vellumark
