#include "filedialog/bgrx.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vellumark {
namespace {

Magick::PixelPacket Pixel(Magick::Quantum red, Magick::Quantum green, Magick::Quantum blue,
                          Magick::Quantum opacity) {
  Magick::PixelPacket p;
  p.red = red;
  p.green = green;
  p.blue = blue;
  p.opacity = opacity;
  return p;
}

TEST(ConvertToBgrx, DividesEachQuantumBy257InBlueGreenRedOrder) {
  struct QuantumCase {
    Magick::Quantum quantum;
    std::uint8_t byte;
  };
  const QuantumCase cases[] = {{65535, 255}, {65534, 254}, {32896, 128},
                               {257, 1},     {256, 0},     {0, 0}};
  for (const QuantumCase& c : cases) {
    // The quantum in one channel at a time, the other two distinct, so a swapped channel shows.
    const std::array<Magick::PixelPacket, 3> pixels = {
        Pixel(c.quantum, 257 * 7, 257 * 3, 0),
        Pixel(257 * 9, c.quantum, 257 * 5, 32768),
        Pixel(257 * 2, 257 * 4, c.quantum, 65535),
    };
    std::vector<std::uint8_t> out(4 * pixels.size() + 4, 0xAA);
    ConvertToBgrx(pixels.data(), pixels.size(), out.data());
    const std::vector<std::uint8_t> expected = {3, 7, c.byte, 0,  5, c.byte, 9, 0,
                                                c.byte, 4, 2, 0,  0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(out, expected) << "quantum " << c.quantum;
  }
}

TEST(ConvertToBgrx, QuotientStepsExactlyAtMultiplesOf257) {
  // A rounding or shifting shortcut (q >> 8, (q + 128) / 257) is off at one of these.
  std::vector<Magick::PixelPacket> pixels;
  for (unsigned k = 1; k <= 255; ++k) {
    pixels.push_back(Pixel(0, 0, static_cast<Magick::Quantum>(257 * k - 1), 0));
    pixels.push_back(Pixel(0, 0, static_cast<Magick::Quantum>(257 * k), 0));
  }
  std::vector<std::uint8_t> out(4 * pixels.size());
  ConvertToBgrx(pixels.data(), pixels.size(), out.data());
  for (unsigned k = 1; k <= 255; ++k) {
    const std::size_t below = 2 * (k - 1);
    EXPECT_EQ(out[4 * below], k - 1) << "quantum " << 257 * k - 1;
    EXPECT_EQ(out[4 * (below + 1)], k) << "quantum " << 257 * k;
  }
}

}  // namespace
}  // namespace vellumark
