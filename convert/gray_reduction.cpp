#include "convert/gray_reduction.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "convert/gray_palette.h"
#include "convert/hilbert_order.h"
#include "convert/large_block_memory.h"

namespace vellumark {

namespace {

using MagickCore::PixelPacket;
using MagickCore::Quantum;

constexpr std::size_t kErrorQueueLength = 16;
// The cache is indexed by the top six bits of each channel; gray pixels use 64 of its entries.
constexpr int kCacheShift = 2;

// The weights the dither gives the last 16 errors, oldest first: an exponential decay over the
// queue, normalised to a sum of 1, computed as the library computes them.
const std::array<double, kErrorQueueLength>& ErrorWeights() {
  static const std::array<double, kErrorQueueLength> weights = [] {
    std::array<double, kErrorQueueLength> w{};
    double weight = 1.0;
    for (std::size_t i = 0; i < kErrorQueueLength; ++i) {
      w[kErrorQueueLength - i - 1] = MagickCore::PerceptibleReciprocal(weight);
      weight *= std::exp(std::log(static_cast<double>(QuantumRange) + 1.0) /
                         (kErrorQueueLength - 1.0));
    }
    weight = 0.0;
    for (double v : w) weight += v;
    double sum = 0.0;
    for (double& v : w) {
      v /= weight;
      sum += v;
    }
    w[0] += 1.0 - sum;
    return w;
  }();
  return weights;
}

void ThrowIfFailed(MagickCore::Image* image) {
  if (image->exception.severity != MagickCore::UndefinedException) {
    Magick::throwException(&image->exception);
  }
}

// Adds one row of gray pixels to the palette in runs of equal pixels, as the quantizer counts
// them (its sums depend on that order).
void ClassifyRow(const PixelPacket* row, std::size_t columns, GrayPalette& palette) {
  for (std::size_t x = 0; x < columns;) {
    std::size_t count = 1;
    while (x + count < columns && row[x + count].red == row[x].red) ++count;
    palette.Add(row[x].red, count);
    x += count;
  }
}

// The library's conversion of an sRGB picture to the gray colour space (the weighted sum of the
// channels, rounded, in all three; the colour profile dropped; the picture described as gray),
// with the palette counted in the same pass over the pixels.
GrayPalette ConvertToGray(Magick::Image& image) {
  MagickCore::Image* picture = image.image();
  MagickCore::DeleteImageProfile(picture, "icc");
  MagickCore::DeleteImageProfile(picture, "icm");
  const std::size_t columns = image.columns();
  PixelPacket* pixels = image.getPixels(0, 0, columns, image.rows());
  GrayPalette palette;
  for (std::size_t y = 0; y < image.rows(); ++y) {
    PixelPacket* row = pixels + y * columns;
    for (std::size_t x = 0; x < columns; ++x) {
      PixelPacket& p = row[x];
      const MagickCore::MagickRealType gray =
          0.212656 * p.red + 0.715158 * p.green + 0.072186 * p.blue;
      p.red = p.green = p.blue = MagickCore::ClampToQuantum(gray);
    }
    ClassifyRow(row, columns, palette);
  }
  image.syncPixels();
  MagickCore::SetImageColorspace(picture, MagickCore::GRAYColorspace);
  picture->type = MagickCore::GrayscaleType;
  return palette;
}

// The quantizer's preparation of a picture and its palette: pictures that are gray already are
// labelled so (and as bilevel when only black and white), everything else is converted to the
// gray colour space. Gives nothing, having changed nothing the quantizer would not change too,
// for a picture labelled gray whose pixels are not, which only the library's own quantizer
// reproduces.
std::optional<GrayPalette> PrepareGray(Magick::Image& image) {
  MagickCore::Image* picture = image.image();
  MagickCore::ExceptionInfo* exception = &picture->exception;
  const std::size_t columns = image.columns();
  const std::size_t rows = image.rows();
  GrayPalette palette;
  if (MagickCore::SetImageGray(picture, exception) != MagickCore::MagickFalse) {
    const PixelPacket* p = image.getConstPixels(0, 0, columns, rows);
    for (std::size_t i = 0; i < columns * rows; ++i) {
      if (p[i].red != p[i].green || p[i].green != p[i].blue) return std::nullopt;
    }
    if (picture->type != MagickCore::GrayscaleType) {
      MagickCore::TransformImageColorspace(picture, MagickCore::GRAYColorspace);
    }
    picture->type = MagickCore::GrayscaleType;
    if (MagickCore::SetImageMonochrome(picture, exception) != MagickCore::MagickFalse) {
      picture->type = MagickCore::BilevelType;
    }
  }
  if (picture->colorspace == MagickCore::sRGBColorspace &&
      picture->storage_class == MagickCore::DirectClass) {
    palette = ConvertToGray(image);
  } else {
    if (picture->colorspace != MagickCore::GRAYColorspace) {
      MagickCore::TransformImageColorspace(picture, MagickCore::GRAYColorspace);
    }
    const PixelPacket* pixels = image.getConstPixels(0, 0, columns, rows);
    for (std::size_t y = 0; y < rows; ++y) ClassifyRow(pixels + y * columns, columns, palette);
  }
  ThrowIfFailed(picture);
  palette.Finish();
  return palette;
}

// The last 16 errors, oldest first. The newest is kept apart as well, so that the sum that
// needs it last does not wait for it to pass through memory; the older ones lie in one
// contiguous window, each stored twice half a buffer apart so that the window never wraps.
class ErrorQueue {
 public:
  // value + the weighted errors, added oldest first as the library adds them.
  double Spread(double value, const std::array<double, kErrorQueueLength>& weights) const {
    const double* window = errors_.data() + oldest_;
#pragma GCC unroll 16
    for (std::size_t i = 0; i + 1 < kErrorQueueLength; ++i) value += weights[i] * window[i];
    return value + weights[kErrorQueueLength - 1] * newest_;
  }
  // Drops the oldest error and appends `error` as the newest.
  void Push(double error) {
    errors_[oldest_] = errors_[oldest_ + kErrorQueueLength] = error;
    oldest_ = (oldest_ + 1) % kErrorQueueLength;
    newest_ = error;
  }

 private:
  std::array<double, 2 * kErrorQueueLength> errors_{};
  std::size_t oldest_ = 0;
  double newest_ = 0.0;
};

// Error diffusion along the library's Hilbert curve: each pixel plus the weighted last 16 errors
// is rounded into range and given the palette entry that the first pixel of its cache cell got.
void DitherToPalette(PixelPacket* pixels, const std::vector<std::uint32_t>& order,
                     const GrayPalette& palette) {
  const std::array<double, kErrorQueueLength>& weights = ErrorWeights();
  ErrorQueue errors;
  // The gray each cache cell gives, -1 until its first pixel has been matched.
  std::array<int, (256 >> kCacheShift)> cache;
  cache.fill(-1);
  // The curve jumps about the buffer in ways no hardware prefetcher follows, so the pixels a
  // few steps ahead are asked for while the current one waits on the errors before it.
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + kAhead < order.size()) __builtin_prefetch(&pixels[order[i + kAhead]], 1);
    const std::uint32_t at = order[i];
    const Quantum value = MagickCore::ClampPixel(errors.Spread(pixels[at].red, weights));
    int& gray = cache[GrayPalette::Level(value) >> kCacheShift];
    if (gray < 0) gray = palette.value(palette.Closest(value));
    pixels[at].red = pixels[at].green = pixels[at].blue = static_cast<Quantum>(gray);
    // Both are whole numbers, so the difference is exact either way.
    errors.Push(static_cast<double>(static_cast<int>(value) - gray));
  }
}

// The fast path; false when the picture is one for the library's quantizer.
bool ReduceGrayPixels(Magick::Image& image) {
#if MAGICKCORE_QUANTUM_DEPTH != 16 || defined(MAGICKCORE_HDRI_SUPPORT)
  return false;
#else
  if (image.matte()) return false;
  const Magick::ColorspaceType colorspace = image.colorSpace();
  if (colorspace != Magick::sRGBColorspace && colorspace != Magick::GRAYColorspace) return false;
  const std::size_t columns = image.columns();
  const std::size_t rows = image.rows();
  // The walk, and the copy of the pixels that the change to the gray colour space makes.
  ReadyHeapMemory(columns * rows * (sizeof(std::uint32_t) + sizeof(PixelPacket)));
  const auto order = HilbertOrder(columns, rows);
  if (order == nullptr) return false;
  image.modifyImage();
  const std::optional<GrayPalette> palette = PrepareGray(image);
  if (!palette) return false;

  DitherToPalette(image.getPixels(0, 0, columns, rows), *order, *palette);
  image.syncPixels();
  return true;
#endif
}

}  // namespace

GrayReducer ReduceToGray(Magick::Image& image) {
  if (ReduceGrayPixels(image)) return GrayReducer::kOwn;
  QuantizeToGrayWithLibrary(image);
  return GrayReducer::kLibrary;
}

void QuantizeToGrayWithLibrary(Magick::Image& image) {
  image.quantizeColorSpace(Magick::GRAYColorspace);
  image.quantize(false);
}

}  // namespace vellumark
