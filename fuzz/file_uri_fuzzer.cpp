// Any bytes as a file's path: its URI starts "file://", holds only the characters the desktop
// keeps and %XX escapes, and decodes back to the absolute, lexically normal path.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/thumbnails/file_uri.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // escapes are written in capitals only
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  if (path.empty()) return 0;  // names no file; no caller asks
  const std::string uri = platform::thumbnails::FileUri(path);
  constexpr std::string_view kScheme = "file://";
  FUZZ_CHECK(uri.compare(0, kScheme.size(), kScheme) == 0);

  std::string decoded;
  for (std::size_t at = kScheme.size(); at < uri.size(); ++at) {
    const char c = uri[at];
    if (c != '%') {
      FUZZ_CHECK(c > ' ' && c <= '~' && std::string_view("\"#<>?[\\]^`{|}").find(c) ==
                                            std::string_view::npos);
      decoded += c;
      continue;
    }
    FUZZ_CHECK(at + 2 < uri.size());
    const int high = HexValue(uri[at + 1]);
    const int low = HexValue(uri[at + 2]);
    FUZZ_CHECK(high >= 0 && low >= 0);
    decoded += static_cast<char>(high * 16 + low);
    at += 2;
  }
  FUZZ_CHECK(!decoded.empty() && decoded.front() == '/');
  FUZZ_CHECK(decoded == std::filesystem::path(decoded).lexically_normal().string());
  return 0;
}
