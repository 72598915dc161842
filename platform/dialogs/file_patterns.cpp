#include "platform/dialogs/file_patterns.h"

#include <fnmatch.h>

#include <cstring>

namespace platform::dialogs {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

FilePatterns::FilePatterns(std::string_view text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view piece = Trimmed(text.substr(start, end - start));
    if (!piece.empty()) patterns_.emplace_back(piece);
    start = end + 1;
  }
  all_ = patterns_.empty();
  for (const std::string& p : patterns_) {
    if (p == "*" || p == "*.*") all_ = true;
  }
}

bool FilePatterns::Matches(std::string_view name) const {
  if (all_) return true;
  const std::string terminated(name);
  for (const std::string& p : patterns_) {
    if (fnmatch(p.c_str(), terminated.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

std::vector<FilterChoice> ParseFilterText(const char* text) {
  std::vector<FilterChoice> choices;
  if (!text) return choices;
  while (*text) {
    const char* description = text;
    text += std::strlen(text) + 1;
    if (!*text) break;
    const char* patterns = text;
    text += std::strlen(text) + 1;
    choices.push_back({description, patterns});
  }
  return choices;
}

}  // namespace platform::dialogs
