#include "platform/dialogs/pasted_path.h"

#include <optional>

#include "platform/files/local_file_uri.h"

namespace platform::dialogs {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view WithoutQuotes(std::string_view text) {
  if (text.size() < 2) return text;
  const char quote = text.front();
  if ((quote != '\'' && quote != '"') || text.back() != quote) return text;
  const std::string_view inside = text.substr(1, text.size() - 2);
  return inside.find(quote) == std::string_view::npos ? inside : text;
}

bool StartsWithFileScheme(std::string_view text) {
  constexpr std::string_view kScheme = "file:";
  if (text.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kScheme[i]) return false;
  }
  return true;
}

}  // namespace

std::string ReadPastedPath(std::string_view text) {
  const std::string_view trimmed = WithoutTrailingBlanks(text);
  // A name of blanks only is left for the dialog to ignore as it always did.
  if (trimmed.empty()) return std::string(text);
  const std::string_view unquoted = WithoutQuotes(trimmed);
  if (StartsWithFileScheme(unquoted)) {
    if (std::optional<std::string> path = files::LocalPathOfUri(unquoted)) return *path;
  }
  return std::string(unquoted);
}

}  // namespace platform::dialogs
