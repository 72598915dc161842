#include "convert/recipe_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "convert/cpu_features.h"
#include "convert/library_failure.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vellumark {

namespace {

using MagickCore::PixelPacket;
using MagickCore::Quantum;

// A pixel as four 16-bit lanes in the library's order; the last is the opacity, which the blur
// copies from the pixel under the kernel's origin instead of convolving.
constexpr std::size_t kLanes = 4;
constexpr std::size_t kOpacityLane = 3;
static_assert(sizeof(PixelPacket) == kLanes * sizeof(Quantum));
static_assert(offsetof(PixelPacket, opacity) == kOpacityLane * sizeof(Quantum));

struct KernelListDeleter {
  void operator()(MagickCore::KernelInfo* kernel) const { MagickCore::DestroyKernelInfo(kernel); }
};
using KernelList = std::unique_ptr<MagickCore::KernelInfo, KernelListDeleter>;

// The library's kernels for the blur, built from the text its blur builds them from.
KernelList BlurKernels(double radius, double sigma) {
  char geometry[MagickPathExtent];
  std::snprintf(geometry, sizeof geometry, "blur:%.20gx%.20g;blur:%.20gx%.20g+90", radius, sigma,
                radius, sigma);
  return KernelList(MagickCore::AcquireKernelInfo(geometry));
}

// One pass's weights in the order they meet the pixels, and how many pixels before the one being
// computed the first weight meets. The library convolves with the kernel reflected about its
// origin: its last value meets the first pixel.
struct Pass {
  std::vector<double> weights;
  std::ptrdiff_t before = 0;
};

std::optional<Pass> ReflectedPass(const MagickCore::KernelInfo& kernel, bool across) {
  const std::size_t length = across ? kernel.width : kernel.height;
  if ((across ? kernel.height : kernel.width) != 1 || length == 0) return std::nullopt;
  Pass pass;
  for (std::size_t i = length; i-- > 0;) {
    // The library skips a NaN weight; none of its blur kernels holds one.
    if (std::isnan(kernel.values[i])) return std::nullopt;
    pass.weights.push_back(kernel.values[i]);
  }
  const std::ptrdiff_t origin = across ? kernel.x : kernel.y;
  pass.before = static_cast<std::ptrdiff_t>(length) - origin - 1;
  return pass;
}

// The library's rounding into a 16-bit sample (ClampToQuantum), written so that it vectorises:
// at or below 0 gives 0, at or above 65535 gives 65535, and in between value + 0.5 truncated.
// The sums are never NaN: the weights, samples and bias are finite.
std::uint16_t ClampToSample(double value) {
  value += 0.5;
  value = value < 0.0 ? 0.0 : value;
  value = value > 65535.0 ? 65535.0 : value;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(value));
}

// One output row of a pass: each sum starts at the bias, then each weight times its row of
// samples is added, in the pass's order. `rows[k]` holds the samples that weight k meets, lane
// for lane with `out`; the opacity lanes are copied from `centre`.
void ConvolveRowPlain(std::uint16_t* out, const std::uint16_t* centre,
                      const std::vector<const std::uint16_t*>& rows, const Pass& pass, double bias,
                      std::vector<double>& sums) {
  const std::size_t count = sums.size();
  double* sum = sums.data();
  std::fill_n(sum, count, bias);
  for (std::size_t k = 0; k < pass.weights.size(); ++k) {
    const double weight = pass.weights[k];
    const std::uint16_t* row = rows[k];
    for (std::size_t i = 0; i < count; ++i) sum[i] += weight * static_cast<double>(row[i]);
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = ClampToSample(sum[i]);
  for (std::size_t i = kOpacityLane; i < count; i += kLanes) out[i] = centre[i];
}

#if defined(__x86_64__)
// The same with a pixel's four lanes in one vector: the same products and sums, lane by lane.
__attribute__((target("avx2"))) void ConvolveRowAvx2(std::uint16_t* out,
                                                     const std::uint16_t* centre,
                                                     const std::uint16_t* const* rows,
                                                     const Pass& pass, double bias,
                                                     std::size_t count) {
  const __m256d half = _mm256_set1_pd(0.5);
  const __m256d zero = _mm256_setzero_pd();
  const __m256d top = _mm256_set1_pd(65535.0);
  const std::size_t taps = pass.weights.size();
  const double* weights = pass.weights.data();
  for (std::size_t i = 0; i < count; i += kLanes) {
    __m256d sum = _mm256_set1_pd(bias);
    for (std::size_t k = 0; k < taps; ++k) {
      const __m128i samples =
          _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[k] + i)));
      sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(weights + k),
                                             _mm256_cvtepi32_pd(samples)));
    }
    // ClampToSample: the sums are never NaN, so max and min clamp as the comparisons do.
    sum = _mm256_min_pd(_mm256_max_pd(_mm256_add_pd(sum, half), zero), top);
    const __m128i whole = _mm256_cvttpd_epi32(sum);
    const __m128i samples = _mm_packus_epi32(whole, whole);
    const __m128i opacity = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(centre + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                     _mm_blend_epi16(samples, opacity, 1 << kOpacityLane));
  }
}
#endif

void ConvolveRow(std::uint16_t* out, const std::uint16_t* centre,
                 const std::vector<const std::uint16_t*>& rows, const Pass& pass, double bias,
                 std::vector<double>& sums) {
#if defined(__x86_64__)
  if (UseAvx2()) return ConvolveRowAvx2(out, centre, rows.data(), pass, bias, sums.size());
#endif
  ConvolveRowPlain(out, centre, rows, pass, bias, sums);
}

// Both passes in one sweep down the picture, in place: the first pass's rows (each row convolved
// across, the pixels beyond either end repeating the end) are kept in a ring just as long as the
// second pass (each column convolved down, the rows beyond either end repeating the end) needs
// them, and each is made before the sweep overwrites its source row.
class Sweep {
 public:
  Sweep(std::size_t columns, std::size_t rows, const Pass& across, const Pass& down, double bias)
      : columns_(columns),
        rows_(rows),
        across_(across),
        down_(down),
        bias_(bias),
        stride_(columns * kLanes),
        padded_((columns + across.weights.size() - 1) * kLanes),
        ring_(down.weights.size() * stride_),
        sums_(stride_),
        starts_(std::max(across.weights.size(), down.weights.size())) {}

  void Run(std::uint16_t* pixels) {
    const std::size_t after = down_.weights.size() - 1 - down_.before;
    std::size_t made = 0;  // first-pass rows made so far
    for (std::size_t y = 0; y < rows_; ++y) {
      for (; made < rows_ && made <= y + after; ++made) MakeAcross(pixels + made * stride_, made);
      for (std::size_t k = 0; k < down_.weights.size(); ++k) {
        starts_[k] = Slot(Clamp(static_cast<std::ptrdiff_t>(y + k) - down_.before, rows_));
      }
      ConvolveRow(pixels + y * stride_, Slot(y), starts_, down_, bias_, sums_);
    }
  }

 private:
  // `at` moved into 0 .. count - 1: the edge repeats beyond it.
  static std::size_t Clamp(std::ptrdiff_t at, std::size_t count) {
    const auto last = static_cast<std::ptrdiff_t>(count) - 1;
    return static_cast<std::size_t>(std::clamp(at, std::ptrdiff_t{0}, last));
  }
  // The ring's place for first-pass row `row`.
  std::uint16_t* Slot(std::size_t row) {
    return ring_.data() + row % down_.weights.size() * stride_;
  }

  void MakeAcross(const std::uint16_t* source, std::size_t row) {
    const std::size_t taps = across_.weights.size();
    for (std::size_t j = 0; j < columns_ + taps - 1; ++j) {
      const std::size_t x = Clamp(static_cast<std::ptrdiff_t>(j) - across_.before, columns_);
      std::copy_n(source + x * kLanes, kLanes, padded_.data() + j * kLanes);
    }
    for (std::size_t k = 0; k < taps; ++k) starts_[k] = padded_.data() + k * kLanes;
    ConvolveRow(Slot(row), source, starts_, across_, bias_, sums_);
  }

  std::size_t columns_;
  std::size_t rows_;
  const Pass& across_;
  const Pass& down_;
  double bias_;
  std::size_t stride_;
  std::vector<std::uint16_t> padded_;
  std::vector<std::uint16_t> ring_;
  std::vector<double> sums_;
  std::vector<const std::uint16_t*> starts_;
};

// Whether the library's blur of `image` is the plain convolution done here.
bool Covers(const MagickCore::Image& image) {
  using MagickCore::GetImageArtifact;
  if (image.matte != MagickCore::MagickFalse || image.colorspace == MagickCore::CMYKColorspace ||
      image.progress_monitor != nullptr || image.next != nullptr || image.columns == 0 ||
      image.rows == 0) {
    return false;
  }
  if (!std::isfinite(image.bias)) return false;
  const MagickCore::VirtualPixelMethod edges = MagickCore::GetImageVirtualPixelMethod(&image);
  if (edges != MagickCore::UndefinedVirtualPixelMethod &&
      edges != MagickCore::EdgeVirtualPixelMethod) {
    return false;
  }
  for (const char* setting : {"convolve:bias", "convolve:scale", "morphology:compose", "debug",
                              "showKernel", "convolve:showKernel", "morphology:showKernel"}) {
    if (GetImageArtifact(&image, setting) != nullptr) return false;
  }
  return true;
}

bool BlurOwn(Magick::Image& image, double radius, double sigma) {
#if MAGICKCORE_QUANTUM_DEPTH != 16 || defined(MAGICKCORE_HDRI_SUPPORT)
  return false;
#else
  if (!Covers(*image.constImage())) return false;
  const KernelList kernels = BlurKernels(radius, sigma);
  if (kernels == nullptr || kernels->next == nullptr || kernels->next->next != nullptr) {
    return false;
  }
  const std::optional<Pass> across = ReflectedPass(*kernels, true);
  const std::optional<Pass> down = ReflectedPass(*kernels->next, false);
  if (!across || !down) return false;

  const std::size_t columns = image.columns();
  const std::size_t rows = image.rows();
  const double bias = image.constImage()->bias;
  // The library writes its result into a clone of the source turned DirectClass, and drops the
  // source; this turns the source itself DirectClass and writes into it.
  image.modifyImage();
  MagickCore::Image* picture = image.image();
  MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
  PixelPacket* pixels = nullptr;
  if (MagickCore::SetImageStorageClass(picture, MagickCore::DirectClass) !=
      MagickCore::MagickFalse) {
    pixels = MagickCore::GetAuthenticPixels(picture, 0, 0, columns, rows, exception);
  }
  if (pixels == nullptr) {
    MagickCore::InheritException(exception, &picture->exception);
    ThrowLibraryFailure(exception, nullptr, picture->filename);
  }
  Sweep(columns, rows, *across, *down, bias).Run(reinterpret_cast<std::uint16_t*>(pixels));
  if (MagickCore::SyncAuthenticPixels(picture, exception) == MagickCore::MagickFalse) {
    ThrowLibraryFailure(exception, nullptr, picture->filename);
  }
  MagickCore::DestroyExceptionInfo(exception);
  return true;
#endif
}

}  // namespace

Blurrer Blur(Magick::Image& image, double radius, double sigma) {
  if (BlurOwn(image, radius, sigma)) return Blurrer::kOwn;
  BlurWithLibrary(image, radius, sigma);
  return Blurrer::kLibrary;
}

void BlurWithLibrary(Magick::Image& image, double radius, double sigma) {
  image.blur(radius, sigma);
}

}  // namespace vellumark
