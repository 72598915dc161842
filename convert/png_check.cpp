#include "convert/png_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "platform/files/readable_file.h"

namespace vellumark {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1A\n", 8};
constexpr std::size_t kChunkOverhead = 12;  // length, type and checksum

// libpng keeps no more than this of an ancillary chunk (its default chunk allocation limit).
constexpr std::uint64_t kAncillaryChunkLimit = 8'000'000;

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

// The signature of a PNG file that lost or gained bytes in a transfer that took it for text:
// its CR LF turned into LF, or its LF into CR LF.
constexpr std::string_view kSignatureLfOnly{"\x89PNG\n\x1A\n", 7};
constexpr std::string_view kSignatureCrAdded{"\x89PNG\r\r\n\x1A\r\n", 10};

// Whether `text` stands at `at` in `bytes` (a short file holds nothing past its end).
bool HasAt(std::string_view bytes, std::size_t at, std::string_view text) {
  return bytes.size() >= at && bytes.substr(at, text.size()) == text;
}

// What is wrong with a signature that is not PNG's, when the file still looks like one that was
// meant to be PNG: the chunk after the signature is the header, or the name is still there.
std::string SignatureDamage(std::string_view bytes) {
  if (HasAt(bytes, 0, kSignatureLfOnly) || HasAt(bytes, 0, kSignatureCrAdded)) {
    return "its line ends were changed, as a transfer that takes a file for text changes them";
  }
  if (HasAt(bytes, 1, "PNG") || HasAt(bytes, 12, "IHDR")) {
    return "the PNG signature at its start is damaged";
  }
  return "";
}

// What is wrong with a header chunk's fields: a colour type or bit depth PNG has not.
std::string HeaderDamage(std::string_view header) {
  const std::uint32_t width = BigEndian(header, 0);
  const std::uint32_t height = BigEndian(header, 4);
  const int depth = static_cast<unsigned char>(header[8]);
  const int colour = static_cast<unsigned char>(header[9]);
  if (width == 0 || height == 0) return "the picture has no width or no height";
  std::string_view depths;
  switch (colour) {
    case 0: depths = "\x01\x02\x04\x08\x10"; break;  // gray
    case 3: depths = "\x01\x02\x04\x08"; break;       // palette
    case 2: case 4: case 6: depths = "\x08\x10"; break;  // colour, gray + alpha, colour + alpha
    default: return "bad colour type " + std::to_string(colour);
  }
  if (depths.find(static_cast<char>(depth)) == std::string_view::npos) {
    return "bad bit depth " + std::to_string(depth) + " for colour type " + std::to_string(colour);
  }
  return "";
}

// Whether a chunk may be skipped by a reader that does not know it: its name's first letter is
// lower case.
bool IsAncillary(std::string_view type) { return type[0] >= 'a' && type[0] <= 'z'; }

bool ReadAt(int descriptor, char* into, std::size_t count, std::uint64_t at) {
  ssize_t got;
  do {
    got = pread(descriptor, into, count, static_cast<off_t>(at));
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(count);
}

}  // namespace

std::string OverlongAncillaryChunk(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return "";
  const auto file_size = static_cast<std::uint64_t>(status.st_size);
  char head[8];
  if (!ReadAt(descriptor, head, kSignature.size(), 0) ||
      std::string_view(head, kSignature.size()) != kSignature) {
    return "";
  }
  std::uint64_t at = kSignature.size();
  while (ReadAt(descriptor, head, sizeof head, at)) {
    const std::string_view chunk(head, sizeof head);
    const std::uint32_t length = BigEndian(chunk, 0);
    const std::string_view type = chunk.substr(4, 4);
    if (!IsChunkName(type) || type == "IEND") return "";
    const std::uint64_t end = at + kChunkOverhead + length;
    if (end > file_size) {
      if (IsAncillary(type) && length > kAncillaryChunkLimit) {
        return "the " + std::string(type) + " chunk runs past the end of the file";
      }
      return "";
    }
    at = end;
  }
  return "";
}

PngCheck CheckPngFile(int descriptor) {
  PngCheck check;
  const std::string bytes =
      platform::files::ReadFileStart(descriptor, std::string::npos).value_or("");
  const std::string_view png(bytes);
  if (png.substr(0, kSignature.size()) != kSignature) {
    check.damage = SignatureDamage(png);
    check.is_png = !check.damage.empty();
    return check;
  }
  check.is_png = true;
  bool image_data = false;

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
    if (type == "IHDR" && length >= 13) {
      check.has_size = true;
      check.width = BigEndian(png, at + 8);
      check.height = BigEndian(png, at + 12);
      check.damage = HeaderDamage(png.substr(at + 8, 13));
      if (!check.damage.empty()) return check;
    }
    if (type == "IDAT") image_data = true;
    if (type == "IEND") {
      if (!image_data) check.damage = "no image data (IDAT chunk)";
      return check;
    }
    at += kChunkOverhead + length;
  }
}

}  // namespace vellumark
