// The kept Hilbert orders, asked for by several threads at once for more sizes than are kept:
// each caller gets its own size's order, the same as a fresh walk.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "convert/hilbert_order.h"
#include "convert/hilbert_walk.h"

namespace vellumark {
namespace {

std::vector<std::uint32_t> WalkedOrder(std::size_t columns, std::size_t rows) {
  std::vector<std::uint32_t> offsets;
  HilbertWalk(columns, rows).Run([&](std::size_t x, std::size_t y) {
    offsets.push_back(static_cast<std::uint32_t>(y * columns + x));
  });
  return offsets;
}

TEST(HilbertOrder, ThreadsAskingForSeveralSizesEachGetTheirOwn) {
  // Three sizes, one more than are kept, so orders are dropped while others still use them.
  const std::vector<std::pair<std::size_t, std::size_t>> sizes{{595, 446}, {595, 397}, {37, 1025}};
  std::vector<std::vector<std::uint32_t>> expected;
  for (auto [columns, rows] : sizes) expected.push_back(WalkedOrder(columns, rows));

  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 30; ++i) {
        const std::size_t which = static_cast<std::size_t>(t + i) % sizes.size();
        const auto order = HilbertOrder(sizes[which].first, sizes[which].second);
        if (order == nullptr || *order != expected[which]) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(HilbertOrder, SizesBeyondThirtyTwoBitOffsetsGetNone) {
  EXPECT_EQ(HilbertOrder(std::size_t{1} << 20, std::size_t{1} << 13), nullptr);
}

}  // namespace
}  // namespace vellumark
