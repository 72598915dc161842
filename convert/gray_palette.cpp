#include "convert/gray_palette.h"

#include <Magick++.h>

namespace vellumark {

namespace {

using MagickCore::Quantum;

// The tree has levels 1 to 8 below its root; a node at level L stands for the top L bits.
constexpr int kTreeDepth = 8;

}  // namespace

void GrayPalette::Finish() {
  size_ = 0;
  for (std::size_t level = 0; level < 256; ++level) {
    if (count_[level] == 0) continue;
    const double alpha =
        MagickCore::PerceptibleReciprocal(static_cast<double>(static_cast<long long>(count_[level])));
    values_[size_] = MagickCore::ClampToQuantum(
        static_cast<MagickCore::MagickRealType>(alpha * QuantumRange * total_[level]));
    index_of_level_[level] = static_cast<std::uint16_t>(size_);
    ++size_;
  }
}

std::size_t GrayPalette::Closest(double target) const {
  const unsigned level = Level(MagickCore::ClampPixel(target));
  auto present = [&](unsigned prefix, int bits) {
    // Is there a leaf whose top `bits` bits are `prefix`?
    const unsigned first = prefix << (kTreeDepth - bits);
    const unsigned last = first + (1u << (kTreeDepth - bits));
    for (unsigned l = first; l < last; ++l) {
      if (count_[l] != 0) return true;
    }
    return false;
  };
  // The search descends from the root through levels 1 to 7 while the node exists, then looks
  // under the parent of where it stopped (the root is its own parent).
  int deepest = 0;
  while (deepest < kTreeDepth - 1 && present(level >> (kTreeDepth - deepest - 1), deepest + 1)) {
    ++deepest;
  }
  const int parent = deepest > 0 ? deepest - 1 : 0;
  const unsigned first = (level >> (kTreeDepth - parent)) << (kTreeDepth - parent);
  const unsigned last = first + (1u << (kTreeDepth - parent));

  double best = 4.0 * (QuantumRange + 1.0) * (static_cast<MagickCore::MagickRealType>(QuantumRange) + 1.0) + 1.0;
  std::size_t choice = 0;
  for (unsigned l = first; l < last; ++l) {
    if (count_[l] == 0) continue;
    // Red, green and blue differ by the same amount, added one after the other as the library
    // adds them.
    const double difference = static_cast<double>(values_[index_of_level_[l]]) - target;
    double distance = difference * difference;
    distance += difference * difference;
    distance += difference * difference;
    if (distance <= best) {
      best = distance;
      choice = index_of_level_[l];
    }
  }
  return choice;
}

}  // namespace vellumark
