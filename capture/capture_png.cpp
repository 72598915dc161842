/*
 * Wraps the caller's samples in a Magick++ image, encodes it as PNG into a memory blob and passes
 * those bytes to ReplaceFileContents, so an encoding error returns before the path is touched.
 */
#include "capture/capture_png.h"

#include <Magick++.h>

#include "convert/magick_setup.h"
#include "convert/safe_file_writer.h"

namespace vellumark {

std::string SaveFrameAsPng(const std::string& path, const BYTE* pixels, int width, int height,
                           bool gray) {
  // Magick++ has to be set up before the first image is made.
  EnsureMagickInitialised();
  Magick::Blob blob;
  try {
    Magick::Image image(static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                        gray ? "I" : "RGB", Magick::CharPixel, pixels);
    if (gray) image.type(Magick::GrayscaleType);
    image.depth(8);
    image.magick("PNG");
    image.write(&blob);
  } catch (const Magick::Exception& e) {
    return e.what();
  }
  // Encoded in memory first, then written beside the old file and renamed over it.
  const SaveResult saved = ReplaceFileContents(
      path, std::string_view(static_cast<const char*>(blob.data()), blob.length()));
  return saved.ok ? "" : saved.error;
}

}  // namespace vellumark
