#include "platform/thumbnails/jpeg_head.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace platform::thumbnails {
namespace {

// TIFF tags of the Exif block (its IFD0 describes the photo, its IFD1 the thumbnail).
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kCompressionTag = 0x0103;
constexpr std::uint16_t kThumbnailOffsetTag = 0x0201;
constexpr std::uint16_t kThumbnailLengthTag = 0x0202;
constexpr std::uint32_t kJpegCompression = 6;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint16_t kLongType = 4;
constexpr std::size_t kEntryBytes = 12;

// Reads the TIFF structure inside an Exif block, in its own byte order; every read is checked
// against the block's end.
class TiffReader {
 public:
  explicit TiffReader(std::string_view tiff) : tiff_(tiff) {}

  bool Start(std::uint32_t* first_directory) {
    if (tiff_.size() < 8) return false;
    if (tiff_.compare(0, 4, std::string_view("II*\0", 4)) == 0) {
      little_ = true;
    } else if (tiff_.compare(0, 4, std::string_view("MM\0*", 4)) == 0) {
      little_ = false;
    } else {
      return false;
    }
    return U32(4, first_directory);
  }

  bool U16(std::size_t at, std::uint16_t* value) const {
    if (at > tiff_.size() || tiff_.size() - at < 2) return false;
    const auto b0 = static_cast<std::uint8_t>(tiff_[at]);
    const auto b1 = static_cast<std::uint8_t>(tiff_[at + 1]);
    *value = little_ ? static_cast<std::uint16_t>(b0 | b1 << 8)
                     : static_cast<std::uint16_t>(b1 | b0 << 8);
    return true;
  }

  bool U32(std::size_t at, std::uint32_t* value) const {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    if (!U16(at, &first) || !U16(at + 2, &second)) return false;
    *value = little_ ? (first | std::uint32_t{second} << 16) : (second | std::uint32_t{first} << 16);
    return true;
  }

  // A SHORT or LONG entry's single value.
  bool Value(std::size_t entry, std::uint32_t* value) const {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    if (!U16(entry + 2, &type) || !U32(entry + 4, &count) || count != 1) return false;
    if (type == kShortType) {
      std::uint16_t small = 0;
      if (!U16(entry + 8, &small)) return false;
      *value = small;
      return true;
    }
    return type == kLongType && U32(entry + 8, value);
  }

  // Calls `take(tag, entry)` for each entry of the directory at `at`; its next directory's
  // offset, or 0.
  template <typename Take>
  std::uint32_t Directory(std::uint32_t at, Take take) const {
    std::uint16_t count = 0;
    if (at == 0 || !U16(at, &count)) return 0;
    const std::size_t entries = std::size_t{at} + 2;
    if (entries + std::size_t{count} * kEntryBytes + 4 > tiff_.size()) return 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = entries + i * kEntryBytes;
      std::uint16_t tag = 0;
      U16(entry, &tag);
      take(tag, entry);
    }
    std::uint32_t next = 0;
    U32(entries + std::size_t{count} * kEntryBytes, &next);
    // A directory that points back at itself or before would make a loop.
    return next > at ? next : 0;
  }

  std::string_view Bytes(std::uint32_t at, std::uint32_t length) const {
    if (at > tiff_.size() || tiff_.size() - at < length) return {};
    return tiff_.substr(at, length);
  }

 private:
  std::string_view tiff_;
  bool little_ = true;
};

// Reads the thumbnail and the orientation out of an Exif block's TIFF structure.
bool ReadExif(std::string_view tiff, JpegHead* preview) {
  TiffReader reader(tiff);
  std::uint32_t first = 0;
  if (!reader.Start(&first)) return false;
  const std::uint32_t second = reader.Directory(first, [&](std::uint16_t tag, std::size_t entry) {
    std::uint32_t value = 0;
    if (tag == kOrientationTag && reader.Value(entry, &value) && value >= 1 && value <= 8) {
      preview->orientation = static_cast<int>(value);
    }
  });
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::uint32_t compression = kJpegCompression;
  reader.Directory(second, [&](std::uint16_t tag, std::size_t entry) {
    if (tag == kThumbnailOffsetTag) reader.Value(entry, &offset);
    if (tag == kThumbnailLengthTag) reader.Value(entry, &length);
    if (tag == kCompressionTag) reader.Value(entry, &compression);
  });
  if (compression != kJpegCompression || length < 4) return false;
  const std::string_view jpeg = reader.Bytes(offset, length);
  if (jpeg.size() < 4 || static_cast<std::uint8_t>(jpeg[0]) != 0xFF ||
      static_cast<std::uint8_t>(jpeg[1]) != 0xD8) {
    return false;
  }
  preview->thumbnail.assign(jpeg);
  return true;
}

bool IsFrameHeader(std::uint8_t marker) {
  // SOF0 to SOF15, but DHT (C4), JPG (C8) and DAC (CC) are tables.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::size_t BigEndian16(std::string_view bytes, std::size_t at) {
  return static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[at])) << 8 |
         static_cast<std::uint8_t>(bytes[at + 1]);
}

}  // namespace

std::optional<JpegHead> ReadJpegHead(std::string_view head) {
  if (head.size() < 4 || static_cast<std::uint8_t>(head[0]) != 0xFF ||
      static_cast<std::uint8_t>(head[1]) != 0xD8) {
    return std::nullopt;
  }
  JpegHead preview;
  bool exif = false;
  std::size_t at = 2;
  while (at + 4 <= head.size()) {
    if (static_cast<std::uint8_t>(head[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<std::uint8_t>(head[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;  // markers without a length
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // the scan before any frame
    const std::size_t length = BigEndian16(head, at + 2);
    if (length < 2 || at + 2 + length > head.size()) return std::nullopt;
    const std::string_view segment = head.substr(at + 4, length - 2);
    if (IsFrameHeader(marker)) {
      if (segment.size() < 5) return std::nullopt;
      preview.picture_height = static_cast<int>(BigEndian16(segment, 1));
      preview.picture_width = static_cast<int>(BigEndian16(segment, 3));
      if (preview.picture_width == 0 || preview.picture_height == 0) return std::nullopt;
      return preview;
    }
    if (!exif && marker == 0xE1 && segment.substr(0, 6) == std::string_view("Exif\0\0", 6)) {
      exif = true;
      JpegHead read;
      if (ReadExif(segment.substr(6), &read)) {
        preview = std::move(read);
      } else {
        preview.orientation = read.orientation;  // a block without a thumbnail may still turn
      }
    }
    at += 2 + length;
  }
  return std::nullopt;
}

bool SameProportions(int thumbnail_width, int thumbnail_height, int picture_width,
                     int picture_height) {
  if (thumbnail_width <= 0 || thumbnail_height <= 0 || picture_width <= 0 || picture_height <= 0) {
    return false;
  }
  // The thumbnail's height against the height the picture's proportions give its width, to
  // within a pixel either way.
  const long long cross = static_cast<long long>(thumbnail_height) * picture_width -
                          static_cast<long long>(thumbnail_width) * picture_height;
  return std::llabs(cross) <= static_cast<long long>(picture_width);
}

}  // namespace platform::thumbnails
