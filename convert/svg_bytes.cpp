#include "convert/svg_bytes.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "convert/svg_drawing.h"
#include "convert/svg_limits.h"
#include "platform/files/readable_file.h"

namespace vellumark {

bool IsGzip(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

GunzipResult Gunzip(std::string_view packed, std::size_t limit) {
  GunzipResult result;
  z_stream stream{};
  // 16 + MAX_WBITS: a gzip wrapper, not zlib's own.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return {"", Unpacked::kDamaged};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  char chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = sizeof chunk - stream.avail_out;
    if (result.bytes.size() + produced > limit) {
      result.bytes.append(chunk, limit - result.bytes.size());
      result.state = Unpacked::kCut;
      break;
    }
    result.bytes.append(chunk, produced);
    if (status == Z_BUF_ERROR && stream.avail_in == 0) result.state = Unpacked::kCut;
    else if (status != Z_OK && status != Z_STREAM_END) result.state = Unpacked::kDamaged;
  }
  inflateEnd(&stream);
  return result;
}

std::string ReadSvgDocumentBytes(int fd) {
  constexpr std::size_t kLimit = svg_limits::kMaxDocumentBytes;
  // One byte past the limit tells a file at the limit from a larger one.
  std::optional<std::string> read = platform::files::ReadFileStart(fd, kLimit + 1);
  if (!read) throw SvgError(std::string("the file cannot be read: ") + std::strerror(errno));
  std::string bytes = std::move(*read);
  if (bytes.size() > kLimit) throw SvgError("the drawing is larger than 64 MB");
  if (!IsGzip(bytes)) return bytes;
  GunzipResult unpacked = Gunzip(bytes, kLimit + 1);
  if (unpacked.bytes.size() > kLimit) throw SvgError("the drawing unpacks to more than 64 MB");
  if (unpacked.state != Unpacked::kWhole) throw SvgError("the compressed drawing is damaged");
  return std::move(unpacked.bytes);
}

}  // namespace vellumark
