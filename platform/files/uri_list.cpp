#include "platform/files/uri_list.h"

#include <optional>
#include <utility>

#include "platform/files/local_file_uri.h"

namespace platform::files {
namespace {

bool IsPadding(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; }

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsPadding(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsPadding(line.back())) line.remove_suffix(1);
  return line;
}

// A URI is printable text; a control character (a zero byte above all, which would cut the path
// short wherever it is passed as a C string) means the line is no URI.
bool HasControlCharacter(std::string_view line) {
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> LocalPathsOfUriList(std::string_view list) {
  std::vector<std::string> paths;
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    const std::string_view line = Trimmed(list.substr(0, end));
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    if (line.empty() || line.front() == '#' || HasControlCharacter(line)) continue;
    if (std::optional<std::string> path = LocalPathOfUri(line)) paths.push_back(std::move(*path));
  }
  return paths;
}

}  // namespace platform::files
