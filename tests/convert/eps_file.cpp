#include "tests/convert/eps_file.h"

#include <regex>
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
  static const std::regex kBox(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))");
  for (const std::string& line : HeaderLines(eps)) {
    std::smatch match;
    if (std::regex_match(line, match, kBox)) {
      return std::array<int, 4>{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]),
                                std::stoi(match[4])};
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

}  // namespace vellumark::testing
