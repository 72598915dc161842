// Any bytes as a dropped "text/uri-list": every path that comes out is absolute and free of
// zero bytes, and each is what one of the list's lines names, in the lines' order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/files/local_file_uri.h"
#include "platform/files/uri_list.h"

constexpr std::string_view kPadding(" \t\r\0", 4);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> paths = platform::files::LocalPathsOfUriList(list);

  std::size_t next = 0;  // the first path not yet matched to a line
  std::string_view rest = list;
  while (!rest.empty() && next < paths.size()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    while (!line.empty() && kPadding.find(line.front()) != std::string_view::npos)
      line.remove_prefix(1);
    while (!line.empty() && kPadding.find(line.back()) != std::string_view::npos)
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::optional<std::string> path = platform::files::LocalPathOfUri(line);
    if (path && *path == paths[next]) ++next;
  }
  FUZZ_CHECK(next == paths.size());
  for (const std::string& path : paths) {
    FUZZ_CHECK(!path.empty() && path.front() == '/');
    FUZZ_CHECK(path.find('\0') == std::string::npos);
  }
  return 0;
}
