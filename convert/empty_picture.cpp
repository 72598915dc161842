#include "convert/empty_picture.h"

#include <Magick++.h>

#include <cstdint>
#include <optional>

#include "convert/png_check.h"

namespace vellumark {

namespace {

// What Magick++ itself says when a reader returned nothing and gave no reason.
constexpr const char* kNothingLoaded = "No image was loaded";

struct PictureSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// The size the library finds in the file's header, without decoding the pixels.
std::optional<PictureSize> PingSize(const std::string& path) {
  try {
    Magick::Image image;
    image.quiet(true);
    image.subRange(1);
    image.ping(path);
    if (image.columns() > 0 && image.rows() > 0) return PictureSize{image.columns(), image.rows()};
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

EmptyPictureReason ExplainEmptyPicture(const std::string& path, const std::string& warning) {
  // The PNG reader refuses an oversized or damaged picture before the ping can see its size.
  const PngCheck png = CheckPngFile(path);
  std::optional<PictureSize> size = PingSize(path);
  if (!size && png.has_size) size = PictureSize{png.width, png.height};

  const std::uint64_t max_width = Magick::ResourceLimits::width();
  const std::uint64_t max_height = Magick::ResourceLimits::height();
  const std::uint64_t max_area = Magick::ResourceLimits::area();
  if (size && (size->width > max_width || size->height > max_height ||
               size->width * size->height > max_area)) {
    return {ConversionOutcome::kTooLarge,
            std::to_string(size->width) + " x " + std::to_string(size->height) +
                " pixels; ImageMagick's limits here are " + std::to_string(max_width) + " x " +
                std::to_string(max_height) + " pixels and " + std::to_string(max_area / 1000000) +
                " megapixels"};
  }
  if (!png.damage.empty()) return {ConversionOutcome::kDamaged, png.damage};
  return {ConversionOutcome::kDamaged, warning.rfind(kNothingLoaded, 0) == 0 ? "" : warning};
}

}  // namespace vellumark
