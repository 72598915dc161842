#include "tests/fake_webcam/source_comparison.h"

#include <cstdlib>
#include <vector>

#include "tests/fake_webcam/test_picture.h"

namespace fake_webcam {

std::string SourceComparison::Describe() const {
  return "frame " + std::to_string(frame) + ", mean difference " + std::to_string(mean_difference) +
         ", far from the source " + std::to_string(far_fraction * 100) + " %";
}

SourceComparison CompareWithSource(const std::uint8_t* pixels, int width, int height, bool gray) {
  SourceComparison c;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> rgb;
  if (gray) {
    // The counter cells are black and white: gray reads as well as colour.
    rgb.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = pixels[i];
  }
  const std::uint8_t* colour = gray ? rgb.data() : pixels;
  c.frame = ReadFrameCounter(colour, width, height);
  if (c.frame < 0) return c;
  std::vector<std::uint8_t> source(count * 3);
  RenderTestPicture(static_cast<std::uint32_t>(c.frame), width, height, source.data());
  const int channels = gray ? 1 : 3;
  double total = 0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = &source[3 * i];
    for (int k = 0; k < channels; ++k) {
      const int want = gray ? (s[0] + s[1] + s[2]) / 3 : s[k];
      const int d = std::abs(pixels[i * channels + k] - want);
      total += d;
      far += d > 64;
    }
  }
  c.mean_difference = total / static_cast<double>(count * channels);
  c.far_fraction = static_cast<double>(far) / static_cast<double>(count * channels);
  return c;
}

}  // namespace fake_webcam
