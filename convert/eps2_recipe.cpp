#include "convert/eps2_recipe.h"

#include "convert/gray_reduction.h"
#include "convert/recipe_blur.h"
#include "convert/streamed_jpeg.h"

namespace vellumark {

namespace {

constexpr double kBlurRadius = 0.35;
constexpr double kBlurSigma = 0.35;
constexpr std::size_t kOutputWidth = 595;
constexpr std::size_t kJpegQuality = 75;

// Pixels stored as linear light (a PNG with gamma 1.0) are what a colour-managed viewer shows
// brightened to the display's gamma; the gray reduction already does that, and colour must show
// the same brightness. Gray stays one channel, colour becomes sRGB.
void EncodeLinearLight(Magick::Image& image) {
  switch (image.colorSpace()) {
    case MagickCore::LinearGRAYColorspace:
      image.colorSpace(Magick::GRAYColorspace);
      break;
    case Magick::RGBColorspace:
      image.colorSpace(Magick::sRGBColorspace);
      break;
    default:
      break;
  }
}

}  // namespace

Magick::Geometry Eps2ScaleGeometry() {
  // Width alone ("595"): the height follows the aspect ratio; small pictures are enlarged too.
  return Magick::Geometry(kOutputWidth, 0, 0, 0, false, false);
}

PictureSize Eps2ScaledSize(PictureSize size) {
  ssize_t x = 0;
  ssize_t y = 0;
  MagickCore::ParseMetaGeometry(static_cast<std::string>(Eps2ScaleGeometry()).c_str(), &x, &y,
                                &size.width, &size.height);
  return size;
}

void ApplyEps2Recipe(Magick::Image& image, ColourMode mode, const ScaledPixels* scaled) {
  // The writer reads the density per the source's unit; per centimetre, 85 would place the
  // picture 2.54 times smaller. Sources that declare inches or nothing are left as they are.
  if (image.resolutionUnits() == Magick::PixelsPerCentimeterResolution) {
    image.resolutionUnits(Magick::PixelsPerInchResolution);
  }
  image.density(Magick::Geometry("85x85"));
  // The geometry reader drops the blanks, so this is one page width with no height: the writer
  // then sets aside any page size or offset of the source and the box starts at 0 0.
  image.page(Magick::Geometry("1684  2380"));
  if (scaled != nullptr) {
    ApplyScaledPixels(image, *scaled);
  } else {
    image.scale(Eps2ScaleGeometry());
  }
  EncodeLinearLight(image);
  if (mode == ColourMode::kGray) ReduceToGray(image);
  Blur(image, kBlurRadius, kBlurSigma);
  image.compressType(Magick::JPEGCompression);
  image.quality(kJpegQuality);
  // The writer prints a label (a TIFF page name, a PNG text chunk "label") as a caption above the
  // picture and grows the box for it; the EPS holds the picture alone.
  image.label("");
}

std::string EncodeEps2(Magick::Image& image) {
  image.magick("EPS2");
  Magick::Blob blob;
  image.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

}  // namespace vellumark
