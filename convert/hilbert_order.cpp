#include "convert/hilbert_order.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>

#include "convert/hilbert_walk.h"

namespace vellumark {

namespace {

// Orders up to this many pixels (8 MB of offsets) are kept for the next picture; larger ones,
// rare in a batch, are made for one picture and let go.
constexpr std::size_t kLargestKept = std::size_t{2} << 20;

struct KeptOrder {
  std::size_t columns = 0;
  std::size_t rows = 0;
  std::shared_ptr<const std::vector<std::uint32_t>> offsets;
};

std::mutex kept_mutex;
std::array<KeptOrder, 2> kept;  // most recently used first; guarded by kept_mutex

std::shared_ptr<const std::vector<std::uint32_t>> MakeOrder(std::size_t columns, std::size_t rows) {
  auto offsets = std::make_shared<std::vector<std::uint32_t>>();
  offsets->reserve(columns * rows);
  HilbertWalk(columns, rows).Run([&](std::size_t x, std::size_t y) {
    offsets->push_back(static_cast<std::uint32_t>(y * columns + x));
  });
  return offsets;
}

}  // namespace

std::shared_ptr<const std::vector<std::uint32_t>> HilbertOrder(std::size_t columns,
                                                               std::size_t rows) {
  if (rows != 0 && columns > std::numeric_limits<std::uint32_t>::max() / rows) return nullptr;
  {
    std::lock_guard lock(kept_mutex);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i].offsets != nullptr && kept[i].columns == columns && kept[i].rows == rows) {
        std::rotate(kept.begin(), kept.begin() + i, kept.begin() + i + 1);
        return kept.front().offsets;
      }
    }
  }
  // Worked out without the lock, so that other sizes are not held up meanwhile.
  std::shared_ptr<const std::vector<std::uint32_t>> offsets = MakeOrder(columns, rows);
  if (columns * rows <= kLargestKept) {
    std::lock_guard lock(kept_mutex);
    std::rotate(kept.begin(), kept.end() - 1, kept.end());
    kept.front() = KeptOrder{columns, rows, offsets};
  }
  return offsets;
}

}  // namespace vellumark
