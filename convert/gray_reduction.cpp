#include "convert/gray_reduction.h"

#include <array>
#include <cmath>

#include "convert/gray_palette.h"
#include "convert/hilbert_walk.h"

namespace vellumark {

namespace {

using MagickCore::IndexPacket;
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

// The quantizer's preparation of a picture: pictures that are gray already are labelled so (and
// as bilevel when only black and white), everything else is converted to the gray colour space.
// Returns false, having changed nothing the quantizer would not change too, for a picture
// labelled gray whose pixels are not, which only the library's own quantizer reproduces.
bool PrepareGray(Magick::Image& image) {
  MagickCore::Image* picture = image.image();
  MagickCore::ExceptionInfo* exception = &picture->exception;
  if (MagickCore::SetImageGray(picture, exception) != MagickCore::MagickFalse) {
    const PixelPacket* p = image.getConstPixels(0, 0, image.columns(), image.rows());
    for (std::size_t i = 0, n = image.columns() * image.rows(); i < n; ++i) {
      if (p[i].red != p[i].green || p[i].green != p[i].blue) return false;
    }
    if (picture->type != MagickCore::GrayscaleType) {
      MagickCore::TransformImageColorspace(picture, MagickCore::GRAYColorspace);
    }
    picture->type = MagickCore::GrayscaleType;
    if (MagickCore::SetImageMonochrome(picture, exception) != MagickCore::MagickFalse) {
      picture->type = MagickCore::BilevelType;
    }
  }
  if (picture->colorspace != MagickCore::GRAYColorspace) {
    MagickCore::TransformImageColorspace(picture, MagickCore::GRAYColorspace);
  }
  ThrowIfFailed(picture);
  return true;
}

// The palette from the pixels, counted in runs of equal pixels along each row as the quantizer
// counts them (its sums depend on that order).
GrayPalette ClassifyGrays(const PixelPacket* pixels, std::size_t columns, std::size_t rows) {
  GrayPalette palette;
  for (std::size_t y = 0; y < rows; ++y) {
    const PixelPacket* row = pixels + y * columns;
    for (std::size_t x = 0; x < columns;) {
      std::size_t count = 1;
      while (x + count < columns && row[x + count].red == row[x].red) ++count;
      palette.Add(row[x].red, count);
      x += count;
    }
  }
  palette.Finish();
  return palette;
}

// Error diffusion along the library's Hilbert curve: each pixel plus the weighted last 16 errors
// is rounded into range and given the palette entry that the first pixel of its cache cell got.
void DitherToPalette(PixelPacket* pixels, IndexPacket* indexes, std::size_t columns,
                     std::size_t rows, const GrayPalette& palette) {
  const std::array<double, kErrorQueueLength>& weights = ErrorWeights();
  std::array<double, kErrorQueueLength> errors{};  // a ring, oldest at `oldest`
  std::size_t oldest = 0;
  std::array<int, (256 >> kCacheShift)> cache;
  cache.fill(-1);

  HilbertWalk(columns, rows).Run([&](std::size_t x, std::size_t y) {
    PixelPacket& pixel = pixels[y * columns + x];
    double value = pixel.red;
    for (std::size_t i = 0; i < kErrorQueueLength; ++i) {
      value += weights[i] * errors[(oldest + i) % kErrorQueueLength];
    }
    value = MagickCore::ClampPixel(value);
    int& cached = cache[GrayPalette::Level(MagickCore::ClampPixel(value)) >> kCacheShift];
    if (cached < 0) cached = static_cast<int>(palette.Closest(value));
    const std::uint16_t gray = palette.value(static_cast<std::size_t>(cached));
    indexes[y * columns + x] = static_cast<IndexPacket>(cached);
    pixel.red = pixel.green = pixel.blue = gray;
    errors[oldest] = value - gray;
    oldest = (oldest + 1) % kErrorQueueLength;
  });
}

// The fast path; false when the picture is one for the library's quantizer.
bool ReduceGrayPixels(Magick::Image& image) {
#if MAGICKCORE_QUANTUM_DEPTH != 16 || defined(MAGICKCORE_HDRI_SUPPORT)
  return false;
#else
  if (image.matte()) return false;
  const Magick::ColorspaceType colorspace = image.colorSpace();
  if (colorspace != Magick::sRGBColorspace && colorspace != Magick::GRAYColorspace) return false;
  image.modifyImage();
  if (!PrepareGray(image)) return false;

  const std::size_t columns = image.columns();
  const std::size_t rows = image.rows();
  const GrayPalette palette =
      ClassifyGrays(image.getConstPixels(0, 0, columns, rows), columns, rows);

  // The quantizer's palette has room for 256 entries, the unused ones a gray ramp.
  MagickCore::Image* picture = image.image();
  if (MagickCore::AcquireImageColormap(picture, 256) == MagickCore::MagickFalse) {
    ThrowIfFailed(picture);
  }
  for (std::size_t i = 0; i < palette.size(); ++i) {
    PixelPacket& entry = picture->colormap[i];
    entry.red = entry.green = entry.blue = palette.value(i);
    entry.opacity = OpaqueOpacity;
  }
  picture->colors = palette.size();

  PixelPacket* pixels = image.getPixels(0, 0, columns, rows);
  DitherToPalette(pixels, image.getIndexes(), columns, rows, palette);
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
