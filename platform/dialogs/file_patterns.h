// Which files a filter shows: patterns such as "*.jpg;*.png" separated by ";", matched against
// a name without regard to case; and the filter text of the open-file dialog, pairs of a
// description and its patterns, each NUL-terminated, the whole ending with an empty string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::dialogs {

// A list of patterns; empty, "*" or "*.*" alone show every file.
class FilePatterns {
 public:
  FilePatterns() = default;
  // Splits at ";", dropping blanks around each pattern and empty pieces.
  explicit FilePatterns(std::string_view text);

  bool Matches(std::string_view name) const;
  bool MatchesEverything() const { return all_; }
  const std::vector<std::string>& patterns() const { return patterns_; }

 private:
  std::vector<std::string> patterns_;
  bool all_ = true;
};

// Whether typed text is a pattern rather than a name.
bool HasWildcard(std::string_view text);

struct FilterChoice {
  std::string description;
  std::string patterns;
};

// Reads NUL-separated pairs up to the empty string that ends them; a description without its
// patterns is dropped. A null text gives no choices.
std::vector<FilterChoice> ParseFilterText(const char* text);

}  // namespace platform::dialogs
