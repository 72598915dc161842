#include "convert/eps_header.h"

#include <cstdio>

namespace vellumark {

namespace {

// The header comments end at "%%EndComments"; nothing after it is touched.
std::string_view HeaderComments(std::string_view eps) {
  const std::size_t end = eps.find("\n%%EndComments");
  return end == std::string_view::npos ? eps : eps.substr(0, end + 1);
}

// Offset of the line that starts with `key` within the header comments, or npos.
std::size_t FindHeaderLine(std::string_view eps, std::string_view key) {
  const std::string_view header = HeaderComments(eps);
  std::size_t line = 0;
  while (line < header.size()) {
    if (header.substr(line, key.size()) == key) return line;
    const std::size_t next = header.find('\n', line);
    if (next == std::string_view::npos) break;
    line = next + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string TitleText(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return text;
}

bool ReplaceTitle(std::string& eps, std::string_view name) {
  const std::string_view key = "%%Title:";
  const std::size_t line = FindHeaderLine(eps, key);
  if (line == std::string::npos) return false;
  std::size_t end = eps.find('\n', line);
  if (end == std::string::npos) end = eps.size();
  if (end > line && eps[end - 1] == '\r') --end;
  eps.replace(line, end - line, std::string(key) + " (" + TitleText(name) + ")");
  return true;
}

std::optional<BoundingBox> ReadBoundingBox(std::string_view eps) {
  const std::string_view key = "%%BoundingBox:";
  const std::size_t line = FindHeaderLine(eps, key);
  if (line == std::string_view::npos) return std::nullopt;
  const std::size_t end = eps.find('\n', line);
  const std::string text(eps.substr(line + key.size(), end == std::string_view::npos
                                                           ? std::string_view::npos
                                                           : end - line - key.size()));
  // The writer prints an origin of 0 as "-0", which reads as 0.
  BoundingBox box;
  if (std::sscanf(text.c_str(), "%d %d %d %d", &box.left, &box.bottom, &box.right, &box.top) != 4) {
    return std::nullopt;
  }
  return box;
}

}  // namespace vellumark
