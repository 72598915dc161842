// The streamed area-averaging scaling gives ImageMagick's ScaleImage result to the bit, for
// reductions and enlargements, odd sizes and extreme shapes, gray and colour.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <cstdint>
#include <random>
#include <vector>

#include "convert/area_scaler.h"
#include "convert/cpu_features.h"
#include "convert/magick_setup.h"

namespace vellumark {
namespace {

struct Sizes {
  std::size_t source_width, source_height, width, height;
  int channels;
};

// A picture in memory, handed out row by row.
class MemoryRows : public RowSource {
 public:
  MemoryRows(const std::vector<std::uint8_t>& samples, std::size_t row_size)
      : samples_(samples), row_size_(row_size) {}
  void ReadRow(std::uint8_t* row) override {
    ASSERT_LT(next_ * row_size_, samples_.size()) << "read past the last row";
    std::copy_n(samples_.data() + next_ * row_size_, row_size_, row);
    ++next_;
  }

 private:
  const std::vector<std::uint8_t>& samples_;
  std::size_t row_size_;
  std::size_t next_ = 0;
};

std::vector<std::uint8_t> RandomSamples(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> samples(count);
  // Runs of one value among noise: flat areas make ties in the rounding more likely.
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = random() % 4 == 0 ? 255 : static_cast<std::uint8_t>(random());
  }
  return samples;
}

// The library's own scaling of the same samples, each 8-bit sample loaded as sample x 257.
std::vector<std::uint16_t> LibraryScale(const std::vector<std::uint8_t>& samples,
                                        const Sizes& sizes) {
  Magick::Image picture;
  picture.read(sizes.source_width, sizes.source_height, sizes.channels == 1 ? "I" : "RGB",
               Magick::CharPixel, samples.data());
  Magick::Geometry exact_size(sizes.width, sizes.height);
  exact_size.aspect(true);
  picture.scale(exact_size);
  std::vector<std::uint16_t> scaled(sizes.width * sizes.height * sizes.channels);
  picture.write(0, 0, sizes.width, sizes.height, sizes.channels == 1 ? "R" : "RGB",
                Magick::ShortPixel, scaled.data());
  return scaled;
}

class AreaScalerMatchesLibrary : public ::testing::TestWithParam<Sizes> {};

TEST_P(AreaScalerMatchesLibrary, SampleForSample) {
  const Sizes& sizes = GetParam();
  EnsureMagickInitialised();
  const std::size_t row_size = sizes.source_width * sizes.channels;
  const std::vector<std::uint8_t> samples =
      RandomSamples(row_size * sizes.source_height, static_cast<std::uint32_t>(row_size));

  const std::optional<AreaScaler> scaler = AreaScaler::Make(
      sizes.source_width, sizes.source_height, sizes.channels, sizes.width, sizes.height);
  ASSERT_TRUE(scaler);
  const std::vector<std::uint16_t> theirs = LibraryScale(samples, sizes);
  // Every path the sums can take on this processor.
  for (const SimdLevel level : {SimdLevel::kAvx512, SimdLevel::kAvx2, SimdLevel::kNone}) {
    LimitSimd(level);
    SCOPED_TRACE("vector level " + std::to_string(static_cast<int>(Simd())));
    MemoryRows rows(samples, row_size);
    const ScaledPixels ours = scaler->Scale(rows);
    ASSERT_EQ(ours.width, sizes.width);
    ASSERT_EQ(ours.height, sizes.height);
    ASSERT_EQ(ours.samples.size(), theirs.size());
    for (std::size_t i = 0; i < theirs.size(); ++i) {
      const std::size_t pixel = i / sizes.channels;
      ASSERT_EQ(ours.samples[i], theirs[i])
          << "at x " << pixel % sizes.width << ", y " << pixel / sizes.width << ", channel "
          << i % sizes.channels;
    }
  }
  LimitSimd(SimdLevel::kAvx512);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AreaScalerMatchesLibrary,
    ::testing::Values(Sizes{4000, 300, 595, 45, 3},   // a photo's shape, reduced
                      Sizes{1203, 901, 595, 446, 1},  // odd sizes, gray
                      Sizes{1190, 1684, 595, 842, 3}, // exactly half
                      Sizes{596, 447, 595, 446, 3},   // barely reduced
                      Sizes{200, 150, 595, 446, 3},   // enlarged
                      Sizes{203, 149, 595, 437, 1},   // enlarged, odd
                      Sizes{1, 1, 595, 595, 3},       // one pixel
                      Sizes{1500, 1, 595, 1, 3},      // one row: rows kept as they are
                      Sizes{1, 20, 595, 11900, 1},    // one column
                      Sizes{16000, 9, 595, 1, 3},     // very wide and flat
                      Sizes{37, 901, 595, 14489, 3},  // very tall and narrow
                      Sizes{595, 300, 595, 200, 3},   // columns kept as they are
                      Sizes{3001, 2001, 595, 397, 3}),
    [](const auto& info) {
      const Sizes& s = info.param;
      return std::to_string(s.source_width) + "x" + std::to_string(s.source_height) + "_to_" +
             std::to_string(s.width) + "x" + std::to_string(s.height) +
             (s.channels == 1 ? "_gray" : "_rgb");
    });

TEST(AreaScaler, RefusesWhatItCannotScale) {
  EXPECT_FALSE(AreaScaler::Make(0, 10, 3, 595, 10));
  EXPECT_FALSE(AreaScaler::Make(10, 10, 3, 0, 10));
  EXPECT_FALSE(AreaScaler::Make(10, 10, 4, 595, 10));
}

}  // namespace
}  // namespace vellumark
