#include "tests/convert/eps_file.h"

#include <cstdio>
#include <sstream>

namespace vellumark::testing {

std::vector<std::string> HeaderLines(const std::string& eps) {
  std::vector<std::string> lines;
  std::istringstream stream(eps);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
    if (line == "%%EndComments") break;
  }
  return lines;
}

std::optional<std::array<int, 4>> BoundingBoxOf(const std::string& eps) {
  for (const std::string& line : HeaderLines(eps)) {
    std::array<int, 4> box{};
    int end = 0;
    if (std::sscanf(line.c_str(), "%%%%BoundingBox: %d %d %d %d%n", &box[0], &box[1], &box[2],
                    &box[3], &end) == 4 &&
        static_cast<std::size_t>(end) == line.size()) {
      return box;
    }
  }
  return std::nullopt;
}

std::string WithoutTitleAndDate(const std::string& eps) {
  std::string kept;
  std::istringstream stream(eps);
  for (std::string line; std::getline(stream, line);) {
    if (line.rfind("%%Title:", 0) == 0 || line.rfind("%%CreationDate:", 0) == 0) continue;
    kept += line;
    kept += '\n';
  }
  return kept;
}

std::string JpegDataOf(const std::string& eps) {
  const std::size_t call = eps.find("\nDisplayImage\n");
  if (call == std::string::npos) return "";
  const std::size_t start = eps.find("\xFF\xD8\xFF", call);
  const std::size_t end = eps.rfind("\n%%EndData");
  if (start == std::string::npos || end == std::string::npos || end < start) return "";
  return eps.substr(start, end - start);
}

}  // namespace vellumark::testing
