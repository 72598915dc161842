// The gray palette the library's quantizer builds for a gray picture, and its closest-colour
// search, in a form that needs no colour tree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <Magick++.h>

namespace vellumark {

// The quantizer's colour tree, for pixels whose red, green and blue are equal, has one leaf per
// 8-bit gray level present (the high byte, rounded); its palette holds the mean of each leaf's
// pixels, in order of level.
class GrayPalette {
 public:
  // Counts one run of `count` equal pixels of gray `value`, as the tree's classification does:
  // the run's count times the scaled value, added in pixel order (the quantizer first rounds the
  // value into range, which leaves a 16-bit value as it is).
  void Add(std::uint16_t value, std::size_t count) {
    const std::uint8_t level = Level(value);
    count_[level] += count;
    total_[level] += count * QuantumScale * static_cast<double>(value);
  }

  // Turns the counts into palette entries; call once, after the last Add.
  void Finish();

  std::size_t size() const { return size_; }
  std::uint16_t value(std::size_t index) const { return values_[index]; }

  // The palette index the dither gives a pixel of (clamped, rounded) gray `target`: among the
  // leaves under the parent of the deepest tree node on the target's path, the nearest, the
  // last of equals winning.
  std::size_t Closest(double target) const;

  // The 8-bit level of a gray value, as the quantizer and its cache index it.
  static std::uint8_t Level(std::uint16_t value) { return MagickCore::ScaleQuantumToChar(value); }

 private:
  using Quantum = MagickCore::Quantum;  // for the library's QuantumScale and QuantumRange

  std::array<std::size_t, 256> count_{};
  std::array<double, 256> total_{};
  std::array<std::uint16_t, 256> values_{};        // by palette index
  std::array<std::uint16_t, 256> index_of_level_{};  // palette index of each level present
  std::size_t size_ = 0;
};

}  // namespace vellumark
