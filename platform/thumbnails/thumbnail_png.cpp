#include "platform/thumbnails/thumbnail_png.h"

#include <Magick++.h>

#include <charconv>

#include "convert/magick_setup.h"
#include "convert/png_check.h"
#include "platform/files/readable_file.h"
#include "platform/thumbnails/thumbnail_pixels.h"

namespace platform::thumbnails {
namespace {

template <class Number>
std::optional<Number> WholeNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A picture side from a key: a positive whole number, else 0 (not said).
int PictureSide(const std::string& text) {
  const int side = WholeNumber<int>(text).value_or(0);
  return side > 0 ? side : 0;
}

// The largest thumbnail size the desktop's cache has (xx-large). Any program can write into the
// cache, and a PNG that claims more is not a thumbnail: decoding it could take seconds and
// gigabytes.
constexpr std::uint64_t kLargestThumbnailSide = 1024;

ThumbnailImage FailureMark() {
  ThumbnailImage mark;
  mark.width = 1;
  mark.height = 1;
  mark.bgra.assign(4, 0);
  return mark;
}

}  // namespace

std::string EncodeThumbnailPng(const ThumbnailImage& thumbnail, const ThumbnailKeys& keys) {
  vellumark::EnsureMagickInitialised();
  // Built from bare pixels, the image carries none of the source's profiles or properties.
  Magick::Image image = ImageOf(thumbnail.bgra.empty() ? FailureMark() : thumbnail);
  image.attribute("Thumb::URI", keys.uri);
  if (keys.mtime) image.attribute("Thumb::MTime", std::to_string(*keys.mtime));
  if (keys.size) image.attribute("Thumb::Size", std::to_string(*keys.size));
  if (thumbnail.picture_width > 0 && thumbnail.picture_height > 0) {
    image.attribute("Thumb::Image::Width", std::to_string(thumbnail.picture_width));
    image.attribute("Thumb::Image::Height", std::to_string(thumbnail.picture_height));
  }
  image.attribute("Software", "Vellumark");
  image.magick("PNG");
  image.depth(8);
  image.interlaceType(Magick::NoInterlace);
  image.defineValue("png", "color-type", "6");  // RGBA, even where every pixel is opaque
  image.defineValue("png", "bit-depth", "8");
  image.defineValue("png", "exclude-chunks", "date,time,bKGD");
  // zlib level 1 with adaptive filters: a quarter of the default level's time for a file
  // about a sixth larger.
  image.quality(15);
  Magick::Blob blob;
  image.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

std::optional<ThumbnailFile> ReadThumbnailPng(const std::string& path) {
  // A FIFO or device put in the cache is never opened; the file checked is the one decoded.
  platform::files::OpenedFile opened;
  if (!platform::files::OpenReadableFile(path.c_str(), opened).ok()) return std::nullopt;
  const vellumark::PngCheck check = vellumark::CheckPngFile(opened.descriptor());
  if (!check.is_png || !check.has_size || !check.damage.empty() ||
      check.width > kLargestThumbnailSide || check.height > kLargestThumbnailSide) {
    return std::nullopt;
  }
  try {
    vellumark::EnsureMagickInitialised();
    Magick::Image image;
    image.quiet(true);
    // Named as PNG, the file goes to the PNG decoder whatever its first bytes claim.
    image.read("PNG:/proc/self/fd/" + std::to_string(opened.descriptor()));
    if (image.columns() == 0 || image.rows() == 0) return std::nullopt;
    ThumbnailFile file;
    file.keys.uri = image.attribute("Thumb::URI");
    file.keys.mtime = WholeNumber<std::int64_t>(image.attribute("Thumb::MTime"));
    file.keys.size = WholeNumber<std::uint64_t>(image.attribute("Thumb::Size"));
    file.image = PixelsOf(image);
    file.image.picture_width = PictureSide(image.attribute("Thumb::Image::Width"));
    file.image.picture_height = PictureSide(image.attribute("Thumb::Image::Height"));
    return file;
  } catch (const Magick::Exception&) {
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace platform::thumbnails
