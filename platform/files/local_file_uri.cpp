/*
 * Takes a URI apart from the front: scheme, then host, then the path, which is decoded byte by
 * byte. A failed check at any stage gives nothing, so no caller gets a partly decoded path.
 */
#include "platform/files/local_file_uri.h"

#include <unistd.h>

#include <cctype>
#include <climits>

namespace platform::files {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IsThisMachine(std::string_view host) {
  if (host.empty() || SameIgnoringCase(host, "localhost")) return true;
  // The last byte stays zero, so the name is terminated even if the system cuts it short.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return false;
  return SameIgnoringCase(host, name);
}

}  // namespace

std::optional<std::string> LocalPathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() || !SameIgnoringCase(uri.substr(0, kScheme.size()), kScheme)) {
    return std::nullopt;
  }
  std::string_view rest = uri.substr(kScheme.size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos || !IsThisMachine(rest.substr(0, slash))) {
    return std::nullopt;
  }
  rest.remove_prefix(slash);
  // Tested before decoding, so an escaped "%3F" or "%23" still passes as part of a file name.
  if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;

  std::string path;
  path.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\0') return std::nullopt;  // a path ends there: the rest would be lost
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    if (i + 2 >= rest.size()) return std::nullopt;
    const int high = HexValue(rest[i + 1]);
    const int low = HexValue(rest[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    // "%2e" gives 2 * 16 + 14 = 46, a dot.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

}  // namespace platform::files
