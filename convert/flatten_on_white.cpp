#include "convert/flatten_on_white.h"

namespace vellumark {

void FlattenOnWhite(Magick::Image& image) {
  if (!image.matte()) return;
  const Magick::Color background = image.backgroundColor();
  image.backgroundColor(Magick::Color("white"));
  image.alphaChannel(MagickCore::RemoveAlphaChannel);
  image.matte(false);
  image.backgroundColor(background);
}

}  // namespace vellumark
