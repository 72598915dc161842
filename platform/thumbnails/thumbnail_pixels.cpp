#include "platform/thumbnails/thumbnail_pixels.h"

namespace platform::thumbnails {

ThumbnailImage PixelsOf(Magick::Image image) {
  const Magick::ColorspaceType space = image.colorSpace();
  if (space != Magick::sRGBColorspace && space != Magick::GRAYColorspace) {
    image.colorSpace(Magick::sRGBColorspace);
  }
  // Without an alpha channel the library does not keep its opacity values, yet exports them:
  // switching the channel on sets every pixel opaque first.
  if (!image.matte()) image.matte(true);
  ThumbnailImage pixels;
  pixels.width = static_cast<int>(image.columns());
  pixels.height = static_cast<int>(image.rows());
  pixels.bgra.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
  if (!pixels.bgra.empty()) {
    image.write(0, 0, image.columns(), image.rows(), "BGRA", Magick::CharPixel,
                pixels.bgra.data());
  }
  return pixels;
}

Magick::Image ImageOf(const ThumbnailImage& thumbnail) {
  return Magick::Image(static_cast<std::size_t>(thumbnail.width),
                       static_cast<std::size_t>(thumbnail.height), "BGRA", Magick::CharPixel,
                       thumbnail.bgra.data());
}

ThumbnailImage FittedTo(const ThumbnailImage& thumbnail, int edge) {
  const PixelSize size = FitWithin(thumbnail.width, thumbnail.height, edge);
  if (size == PixelSize{thumbnail.width, thumbnail.height}) return thumbnail;
  Magick::Image image = ImageOf(thumbnail);
  Magick::Geometry exact(static_cast<std::size_t>(size.width),
                         static_cast<std::size_t>(size.height));
  exact.aspect(true);
  image.resize(exact);
  ThumbnailImage fitted = PixelsOf(image);
  fitted.picture_width = thumbnail.picture_width;
  fitted.picture_height = thumbnail.picture_height;
  return fitted;
}

}  // namespace platform::thumbnails
