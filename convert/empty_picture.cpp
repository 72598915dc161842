#include "convert/empty_picture.h"

#include <Magick++.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

namespace vellumark {

namespace {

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

// The PNG reader refuses an oversized picture before the ping can see its size, so its header
// is read here: the eight-byte signature, then the IHDR chunk with the width and height.
std::optional<PictureSize> PngHeaderSize(const std::string& path) {
  std::array<unsigned char, 24> head{};
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
  auto big_endian = [&](std::size_t at) {
    return (std::uint64_t{head[at]} << 24) | (std::uint64_t{head[at + 1]} << 16) |
           (std::uint64_t{head[at + 2]} << 8) | std::uint64_t{head[at + 3]};
  };
  return PictureSize{big_endian(16), big_endian(20)};
}

}  // namespace

EmptyPictureReason ExplainEmptyPicture(const std::string& path, const std::string& warning) {
  std::optional<PictureSize> size = PingSize(path);
  if (!size) size = PngHeaderSize(path);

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
  return {ConversionOutcome::kNoPicture, warning};
}

}  // namespace vellumark
