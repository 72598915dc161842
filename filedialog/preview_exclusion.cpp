#include "filedialog/preview_exclusion.h"

#include <cstring>

namespace vellumark {
namespace {

// The test reads the path backwards in capitals and looks for "KNL." or "PIZ." at the start.
// Paths are UTF-8, where every byte of a multi-byte character is 0x80 or above, so no part of
// such a character can pass for one of these ASCII letters: comparing the last four bytes
// without regard to ASCII case gives the same answer as reversing by characters.
bool EndsWithIgnoringCase(const char* text, std::size_t length, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (length < n) return false;
  const char* tail = text + length - n;
  for (std::size_t i = 0; i < n; ++i) {
    char c = tail[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsExcludedFromPreview(const char* path) {
  if (path == nullptr) return false;
  const std::size_t length = std::strlen(path);
  return EndsWithIgnoringCase(path, length, ".LNK") || EndsWithIgnoringCase(path, length, ".ZIP");
}

}  // namespace vellumark
