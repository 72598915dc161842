#include "convert/png_check.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

namespace vellumark {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1A\n", 8};
constexpr std::size_t kChunkOverhead = 12;  // length, type and checksum

// The CRC-32 that PNG chunks carry (polynomial 0xEDB88320), over the type and the data.
std::uint32_t ChunkCrc(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

// Chunk names are four ASCII letters; anything else is damage, not a name to show.
bool IsChunkName(std::string_view type) {
  for (char c : type) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace

PngCheck CheckPngFile(const std::string& path) {
  PngCheck check;
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string_view png(bytes);
  if (png.substr(0, kSignature.size()) != kSignature) return check;
  check.is_png = true;

  std::size_t at = kSignature.size();
  while (true) {
    if (png.size() - at < kChunkOverhead) {
      check.damage = "the file ends early";
      return check;
    }
    const std::uint32_t length = BigEndian(png, at);
    const std::string_view type = png.substr(at + 4, 4);
    if (length > png.size() - at - kChunkOverhead) {
      check.damage = "the file ends early";
      return check;
    }
    if (ChunkCrc(png.substr(at + 4, 4 + length)) != BigEndian(png, at + 8 + length)) {
      check.damage = IsChunkName(type) ? "the " + std::string(type) + " chunk fails its checksum"
                                       : "a chunk fails its checksum";
      return check;
    }
    if (type == "IHDR" && length >= 8) {
      check.has_size = true;
      check.width = BigEndian(png, at + 8);
      check.height = BigEndian(png, at + 12);
    }
    if (type == "IEND") return check;
    at += kChunkOverhead + length;
  }
}

}  // namespace vellumark
