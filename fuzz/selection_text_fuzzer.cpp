// Any bytes another program sends as selection text, in either encoding: what we make of them is
// valid UTF-8 without NUL (decoding it again changes nothing), no longer than each byte
// replaced by U+FFFD, and Latin-1 text comes back byte for byte.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "platform/backend/selection_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vellumark::fuzz::FuzzInput input(data, size);
  const auto encoding = (input.Take<std::uint8_t>() & 1) != 0 ? platform::SelectionEncoding::Latin1
                                                              : platform::SelectionEncoding::Utf8;
  const std::string bytes = input.TakeRest();
  const std::string text = platform::SelectionTextToUtf8(encoding, bytes);
  FUZZ_CHECK(text.find('\0') == std::string::npos);
  FUZZ_CHECK(platform::SelectionTextToUtf8(platform::SelectionEncoding::Utf8, text) == text);
  FUZZ_CHECK(text.size() <= 3 * bytes.size());
  if (encoding == platform::SelectionEncoding::Latin1) {
    std::string without_nul;
    for (char c : bytes) {
      if (c != '\0') without_nul += c;
    }
    FUZZ_CHECK(platform::Utf8ToLatin1(text) == without_nul);
  }
  return 0;
}
