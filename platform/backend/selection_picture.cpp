#include "platform/backend/selection_picture.h"

#include <Magick++.h>

#include <cstdint>
#include <mutex>

namespace platform {
namespace {

std::uint32_t Read32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kBitFields = 3;

}  // namespace

std::optional<std::string> DibToBmpFile(const std::vector<unsigned char>& dib) {
  if (dib.size() < kInfoHeader) return std::nullopt;
  const std::uint32_t header = Read32(dib, 0);
  if (header < kInfoHeader || header > dib.size()) return std::nullopt;
  const unsigned bit_count = dib[14] | dib[15] << 8;
  const std::uint32_t compression = Read32(dib, 16);
  const std::uint32_t colours_used = Read32(dib, 32);
  // The pixels follow the header, the colour table and, for a plain info header with bit
  // fields, the three masks.
  std::uint64_t colours = colours_used;
  if (colours == 0 && bit_count <= 8) colours = std::uint64_t{1} << bit_count;
  std::uint64_t offset = header + colours * 4;
  if (compression == kBitFields && header == kInfoHeader) offset += 12;
  if (offset > dib.size()) return std::nullopt;

  std::string file;
  file.reserve(kFileHeader + dib.size());
  file += "BM";
  Put32(file, static_cast<std::uint32_t>(kFileHeader + dib.size()));
  Put32(file, 0);  // reserved
  Put32(file, static_cast<std::uint32_t>(kFileHeader + offset));
  file.append(reinterpret_cast<const char*>(dib.data()), dib.size());
  return file;
}

std::optional<std::string> DibToPng(const std::vector<unsigned char>& dib) {
  std::optional<std::string> bmp = DibToBmpFile(dib);
  if (!bmp) return std::nullopt;
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
  try {
    Magick::Image image;
    image.magick("BMP");
    image.read(Magick::Blob(bmp->data(), bmp->size()));
    if (!image.isValid()) return std::nullopt;
    image.magick("PNG");
    Magick::Blob png;
    image.write(&png);
    return std::string(static_cast<const char*>(png.data()), png.length());
  } catch (const Magick::Exception&) {
    return std::nullopt;
  }
}

}  // namespace platform
