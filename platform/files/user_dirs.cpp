/*
 * Reads the text line by line into key and path pairs, then drops the disabled ones. A disabled
 * folder is carried as an entry with an empty path until the end, so that it can override an
 * earlier line for its key. Paths are compared and returned in one normal form, worked out from
 * the text without looking at the disk.
 */
#include "platform/files/user_dirs.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace platform::files {
namespace {

void SkipBlanks(std::string_view& s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

bool Consume(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// "/a//b/../c/" -> "/a/c": the form two paths are compared in.
std::string NormalPath(const std::string& absolute) {
  std::string normal = std::filesystem::path(absolute).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// The quoted value at the start of `s`, escapes undone; nothing without both quotes.
std::optional<std::string> QuotedValue(std::string_view s) {
  if (!Consume(s, "\"")) return std::nullopt;
  std::string value;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') return value;
    // An escaped quote is added to the value and does not end it, so "a\"b" reads as a"b.
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
    value += s[i];
  }
  return std::nullopt;
}

// One line as a key and an absolute path (empty for a disabled folder), or nothing for a comment
// or a malformed line.
std::optional<UserDir> ParseLine(std::string_view line, std::string_view home) {
  SkipBlanks(line);
  if (!Consume(line, "XDG_")) return std::nullopt;
  const std::size_t key_end = line.find("_DIR");
  // At 0 the key itself would be empty, as in "XDG__DIR".
  if (key_end == 0 || key_end == std::string_view::npos) return std::nullopt;
  UserDir dir{std::string(line.substr(0, key_end)), {}};
  // 4 is the length of "_DIR".
  line.remove_prefix(key_end + 4);
  SkipBlanks(line);
  if (!Consume(line, "=")) return std::nullopt;
  SkipBlanks(line);
  std::optional<std::string> value = QuotedValue(line);
  if (!value) return std::nullopt;
  std::string_view rest = *value;
  if (Consume(rest, "$HOME")) {
    // Only "$HOME" alone or followed by a slash counts, so "$HOMES/x" is refused.
    if (home.empty() || (!rest.empty() && rest.front() != '/')) return std::nullopt;
    dir.path = NormalPath(std::string(home) + std::string(rest));
  } else if (rest.starts_with('/')) {
    dir.path = NormalPath(std::string(rest));
  } else {
    return std::nullopt;
  }
  // With home "/home/u/", the value "$HOME/" normalizes to "/home/u", equals home and is cleared.
  if (!home.empty() && dir.path == NormalPath(std::string(home))) dir.path.clear();
  return dir;
}

}  // namespace

std::vector<UserDir> ParseUserDirs(std::string_view text, std::string_view home) {
  std::vector<UserDir> dirs;
  while (!text.empty()) {
    // A last line without a newline ends at the end of the text, and the second min keeps the
    // removal from running past it.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    std::optional<UserDir> dir = ParseLine(line, home);
    if (!dir) continue;
    auto same_key = std::find_if(dirs.begin(), dirs.end(),
                                 [&](const UserDir& known) { return known.key == dir->key; });
    if (same_key != dirs.end()) {
      // Overwriting in place keeps the key's first position, and an empty path replaces a real one
      // too.
      same_key->path = std::move(dir->path);
    } else {
      dirs.push_back(std::move(*dir));
    }
  }
  // Done only after the last line: "/a" and then "$HOME" for one key leaves no entry, while the
  // reverse order leaves "/a".
  std::erase_if(dirs, [](const UserDir& dir) { return dir.path.empty(); });
  return dirs;
}

std::string UserDirPath(const std::vector<UserDir>& dirs, std::string_view key) {
  for (const UserDir& dir : dirs) {
    if (dir.key == key) return dir.path;
  }
  return {};
}

}  // namespace platform::files
