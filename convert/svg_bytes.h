// The bytes of an SVG document as librsvg and the checks before it read them: taken from an
// open file without moving its offset, and unpacked when the file is gzip-compressed (SVGZ).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellumark {

bool IsGzip(std::string_view bytes);

enum class Unpacked { kWhole, kCut, kDamaged };

// What gzip `packed` unpacks to, at most `limit` bytes of it. kCut when there was more (or when
// `packed` ends early, as the first few KB of a file do), kDamaged when the data are not gzip.
struct GunzipResult {
  std::string bytes;
  Unpacked state = Unpacked::kWhole;
};
GunzipResult Gunzip(std::string_view packed, std::size_t limit);


// The whole document in `fd`, unpacked if compressed. Throws SvgError when it cannot be read or
// is larger than svg_limits::kMaxDocumentBytes.
std::string ReadSvgDocumentBytes(int fd);

}  // namespace vellumark
