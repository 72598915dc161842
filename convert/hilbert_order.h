// The order of the library's Riemersma dither as a list of pixel offsets, shared by the pictures
// of one size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vellumark {

// Offsets (y * columns + x) of the pixels of a `columns` x `rows` picture in the order
// HilbertWalk visits them. The last few sizes asked for are kept, so a batch of pictures of one
// size (595 x 446 for every 4:3 photo) works the curve out once, whichever thread asks. A size
// with more pixels than a 32-bit offset holds gives null. Thread-safe.
std::shared_ptr<const std::vector<std::uint32_t>> HilbertOrder(std::size_t columns,
                                                               std::size_t rows);

}  // namespace vellumark
