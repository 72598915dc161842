// Any bytes as a pasted name: reading it never grows it, leaves no line break at its end
// (unless one was quoted or escaped, or the name is blanks only, which the dialog ignores),
// never brings in a NUL that was not there, and leaves a name with nothing to read (no quote, no trailing blank, no "file:")
// exactly as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/dialogs/pasted_path.h"

namespace {

bool StartsWithFileScheme(std::string_view text) {
  if (text.size() < 5) return false;
  std::string head(text.substr(0, 5));
  for (char& c : head) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return head == "file:";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = platform::dialogs::ReadPastedPath(text);
  FUZZ_CHECK(path.size() <= text.size());
  const bool blanks_only = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
  if (blanks_only) {
    FUZZ_CHECK(path == text);
    return 0;
  }
  // A line break can only come back from inside quotes or from an escape in a URI.
  if (text.find_first_of("'\"%") == std::string_view::npos) {
    FUZZ_CHECK(!path.empty() && path.back() != '\n' && path.back() != '\r');
  }
  if (text.find('\0') == std::string_view::npos) FUZZ_CHECK(path.find('\0') == std::string::npos);
  const bool plain = text.find_first_of("'\"") == std::string_view::npos &&
                     std::string_view(" \t\r\n").find(text.back()) == std::string_view::npos &&
                     !StartsWithFileScheme(text);
  if (plain) FUZZ_CHECK(path == text);
  return 0;
}
