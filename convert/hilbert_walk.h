// The order in which the library's Riemersma dither visits the pixels of a picture: a Hilbert
// curve over the smallest power-of-two square that holds the picture, started at the top-left
// corner, with the cells outside the picture skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vellumark {

// One level of the curve's recursion: where its visited cells lie and where it ends, relative
// to the cell it starts on.
struct CurveExtent {
  std::int64_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // box of the cells it visits
  std::int64_t end_x = 0, end_y = 0;                         // the cell it leaves the walk on
};

// Walks the curve for a picture of `columns` x `rows` and calls visit(x, y) for every pixel, in
// the library's order. Parts of the curve that lie wholly outside the picture are stepped over
// in one move, so a walk costs about as much as the picture has pixels.
class HilbertWalk {
 public:
  HilbertWalk(std::size_t columns, std::size_t rows) : columns_(columns), rows_(rows) {}

  template <typename Visit>
  void Run(Visit&& visit);

 private:
  enum Direction : std::uint8_t { kWest, kEast, kNorth, kSouth, kStay };
  using ExtentTable = CurveExtent[4];

  // kClipped: the curve may leave the picture, so each step and sub-curve is checked; a curve
  // wholly inside the picture is walked without checks.
  template <bool kClipped, typename Visit>
  void Curve(int level, Direction direction, Visit& visit);
  template <bool kClipped, typename Visit>
  void Step(Direction direction, Visit& visit);
  bool Outside(const CurveExtent& extent) const;
  bool Inside(const CurveExtent& extent) const;

  static int Depth(std::size_t columns, std::size_t rows);
  // The extents of every level, worked out once per process; index by level, then direction.
  static const ExtentTable* Extents();

  // A curve of level 2 and more: four curves of one level less with a step after each of the
  // first three. A curve of level 1 is the three steps alone.
  struct Part {
    Direction curve;
    Direction step;
  };
  static const Part kParts[4][4];
  static const Direction kSteps[4][3];

  const ExtentTable* extents_ = Extents();
  std::int64_t columns_, rows_;
  std::int64_t x_ = 0, y_ = 0;
};

template <typename Visit>
void HilbertWalk::Run(Visit&& visit) {
  x_ = 0;
  y_ = 0;
  const int depth = Depth(static_cast<std::size_t>(columns_), static_cast<std::size_t>(rows_));
  if (depth > 1) Curve<true>(depth - 1, kNorth, visit);
  Step<true>(kStay, visit);
}

template <bool kClipped, typename Visit>
void HilbertWalk::Curve(int level, Direction direction, Visit& visit) {
  if constexpr (kClipped) {
    const CurveExtent& extent = extents_[level][direction];
    if (Outside(extent)) {
      x_ += extent.end_x;
      y_ += extent.end_y;
      return;
    }
    if (Inside(extent)) {
      Curve<false>(level, direction, visit);
      return;
    }
  }
  if (level == 1) {
    for (Direction step : kSteps[direction]) Step<kClipped>(step, visit);
    return;
  }
  for (const Part& part : kParts[direction]) {
    Curve<kClipped>(level - 1, part.curve, visit);
    if (part.step != kStay) Step<kClipped>(part.step, visit);
  }
}

template <bool kClipped, typename Visit>
void HilbertWalk::Step(Direction direction, Visit& visit) {
  if (!kClipped || (x_ >= 0 && x_ < columns_ && y_ >= 0 && y_ < rows_)) {
    visit(static_cast<std::size_t>(x_), static_cast<std::size_t>(y_));
  }
  switch (direction) {
    case kWest: --x_; break;
    case kEast: ++x_; break;
    case kNorth: --y_; break;
    case kSouth: ++y_; break;
    case kStay: break;
  }
}

}  // namespace vellumark
