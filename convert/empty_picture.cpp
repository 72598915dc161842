#include "convert/empty_picture.h"

#include <Magick++.h>

#include <cstdint>
#include <optional>

#include "convert/picture_limits.h"
#include "convert/png_check.h"

namespace vellumark {

namespace {

// What Magick++ itself says when a reader returned nothing and gave no reason.
constexpr const char* kNothingLoaded = "No image was loaded";

struct DeclaredSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// The size the library finds in the file's header, without decoding the pixels.
std::optional<DeclaredSize> PingSize(const SourceFile& source) {
  try {
    Magick::Image image;
    image.quiet(true);
    image.subImage(source.picture_frame());
    image.subRange(1);
    image.ping(source.LibraryName());
    if (image.columns() > 0 && image.rows() > 0) return DeclaredSize{image.columns(), image.rows()};
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

bool MayBePng(const SourceFile& source) {
  return source.format() == "PNG" || source.format().empty();
}

}  // namespace

std::string PngDamage(const SourceFile& source) {
  if (!MayBePng(source)) return "";
  return CheckPngFile(source.descriptor()).damage;
}

EmptyPictureReason ExplainEmptyPicture(const SourceFile& source, const std::string& warning) {
  // The PNG reader refuses an oversized or damaged picture before the ping can see its size.
  const PngCheck png = MayBePng(source) ? CheckPngFile(source.descriptor()) : PngCheck{};
  std::optional<DeclaredSize> size = PingSize(source);
  if (!size && png.has_size) size = DeclaredSize{png.width, png.height};

  if (size) {
    const SizeLimitBreach breach = BreachedSizeLimit(size->width, size->height);
    if (breach.broken()) return {ConversionOutcome::kTooLarge, breach.Describe()};
  }
  if (!png.damage.empty()) return {ConversionOutcome::kDamaged, png.damage};
  return {ConversionOutcome::kDamaged, warning.rfind(kNothingLoaded, 0) == 0 ? "" : warning};
}

}  // namespace vellumark
