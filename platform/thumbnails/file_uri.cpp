#include "platform/thumbnails/file_uri.h"

#include <filesystem>
#include <string_view>

namespace platform::thumbnails {
namespace {

// The characters a path keeps unescaped in the desktop's file URIs; everything else, bytes of
// multi-byte UTF-8 characters and of names in other encodings included, is escaped.
bool KeptInPath(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!$&'()*+,-./:=@_~").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

}  // namespace

std::string FileUri(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  const std::string normal = absolute.lexically_normal().string();

  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  uri.reserve(uri.size() + normal.size() * 3);
  for (const char ch : normal) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeptInPath(c)) {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

}  // namespace platform::thumbnails
