#include "convert/eps_picture.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace vellumark {

namespace {

constexpr std::string_view kStartOfImage = "\xFF\xD8\xFF";
constexpr std::string_view kEndOfImage = "\xFF\xD9";
// The writer's lines between the pixel size and the data: class, colour space, compression and,
// for gray pictures, the colour count and bits.
constexpr int kMostClassLines = 8;
// Translation, scale and label size come first; any label lines follow before the pixel size.
constexpr int kMostLabelLines = 64;

// Takes the next newline-ended line off the front of `text`.
bool TakeLine(std::string_view& text, std::string_view& line) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return true;
}

bool ParseNumber(std::string_view& text, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

bool ParsePair(std::string_view line, double& a, double& b) {
  return ParseNumber(line, a) && ParseNumber(line, b) &&
         line.find_first_not_of(' ') == std::string_view::npos;
}

bool IsDigitsLine(std::string_view line) {
  return !line.empty() && line.find_first_not_of("0123456789") == std::string_view::npos;
}

// The byte count of "%%BeginData: N Binary Bytes".
bool ParseDataLength(std::string_view line, std::size_t& length) {
  constexpr std::string_view kKey = "%%BeginData:";
  if (line.substr(0, kKey.size()) != kKey) return false;
  line.remove_prefix(kKey.size());
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), length);
  return error == std::errc() && end != line.data();
}

struct JpegFrame {
  std::size_t width = 0;
  std::size_t height = 0;
  int components = 0;
};

// Walks the marker segments up to the frame header. Only the baseline, extended and progressive
// frames (SOF0 to SOF2) are ones that every PDF reader's DCT decoder takes.
std::optional<JpegFrame> ReadJpegFrame(std::string_view jpeg) {
  auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(jpeg[at]); };
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (byte(at) != 0xFF) return std::nullopt;
    const std::uint8_t marker = byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the scan
    const std::size_t length = std::size_t{byte(at + 2)} << 8 | byte(at + 3);
    if (length < 2 || at + 2 + length > jpeg.size()) return std::nullopt;
    if (marker >= 0xC0 && marker <= 0xC2) {
      if (length < 8) return std::nullopt;
      return JpegFrame{std::size_t{byte(at + 7)} << 8 | byte(at + 8),
                       std::size_t{byte(at + 5)} << 8 | byte(at + 6), byte(at + 9)};
    }
    if (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return std::nullopt;  // lossless, hierarchical or arithmetic-coded
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<EpsPicture> FindEpsPicture(std::string_view eps, std::size_t columns,
                                         std::size_t rows) {
  const std::size_t begin = eps.find("\n%%BeginData:");
  if (begin == std::string_view::npos) return std::nullopt;
  std::string_view rest = eps.substr(begin + 1);
  std::string_view line;
  std::size_t length = 0;
  if (!TakeLine(rest, line) || !ParseDataLength(line, length)) return std::nullopt;
  if (rest.size() < length || rest.substr(length, 9) != "%%EndData") return std::nullopt;
  std::string_view block = rest.substr(0, length);

  EpsPicture picture;
  double label_size = 0;
  if (!TakeLine(block, line) || line != "DisplayImage") return std::nullopt;
  if (!TakeLine(block, line) || !ParsePair(line, picture.x, picture.y)) return std::nullopt;
  if (!TakeLine(block, line) || !ParsePair(line, picture.width, picture.height)) {
    return std::nullopt;
  }
  if (!TakeLine(block, line) || !ParseNumber(line, label_size)) return std::nullopt;

  const std::string size_line = std::to_string(columns) + " " + std::to_string(rows);
  int label_lines = 0;
  for (;;) {
    if (block.substr(0, kStartOfImage.size()) == kStartOfImage || !TakeLine(block, line) ||
        ++label_lines > kMostLabelLines + 1) {
      return std::nullopt;
    }
    if (line == size_line) break;
  }
  for (int class_lines = 0; block.substr(0, kStartOfImage.size()) != kStartOfImage;) {
    if (++class_lines > kMostClassLines || !TakeLine(block, line) || !IsDigitsLine(line)) {
      return std::nullopt;
    }
  }

  // The data ends with the line break before "%%EndData".
  if (block.empty() || block.back() != '\n') return std::nullopt;
  block.remove_suffix(1);
  if (block.size() < kEndOfImage.size() ||
      block.substr(block.size() - kEndOfImage.size()) != kEndOfImage) {
    return std::nullopt;
  }
  const std::optional<JpegFrame> frame = ReadJpegFrame(block);
  if (!frame || frame->width != columns || frame->height != rows ||
      (frame->components != 1 && frame->components != 3 && frame->components != 4)) {
    return std::nullopt;
  }
  picture.jpeg = block;
  return picture;
}

}  // namespace vellumark
