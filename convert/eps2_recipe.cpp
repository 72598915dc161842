#include "convert/eps2_recipe.h"

namespace vellumark {

namespace {

constexpr double kBlurRadius = 0.35;
constexpr double kBlurSigma = 0.35;
constexpr std::size_t kOutputWidth = 595;
constexpr std::size_t kJpegQuality = 75;

}  // namespace

void ApplyEps2Recipe(Magick::Image& image, ColourMode mode) {
  image.density(Magick::Geometry("85x85"));
  // The geometry reader drops the blanks, so this is one page width with no height: the writer
  // then sets aside any page size or offset of the source and the box starts at 0 0.
  image.page(Magick::Geometry("1684  2380"));
  // Width alone ("595"): the height follows the aspect ratio; small pictures are enlarged too.
  image.scale(Magick::Geometry(kOutputWidth, 0, 0, 0, false, false));
  if (mode == ColourMode::kGray) {
    image.quantizeColorSpace(Magick::GRAYColorspace);
    image.quantize(false);
  }
  image.blur(kBlurRadius, kBlurSigma);
  image.compressType(Magick::JPEGCompression);
  image.quality(kJpegQuality);
}

std::string EncodeEps2(Magick::Image& image) {
  image.magick("EPS2");
  Magick::Blob blob;
  image.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

}  // namespace vellumark
