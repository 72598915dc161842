#include "platform/backend/selection_text.h"

#include <cstdint>

#include "platform/backend/utf8_append.h"

namespace platform {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point, or 0
// when it is not one (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t DecodeOne(std::string_view s, std::uint32_t* code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  std::size_t length;
  std::uint32_t value, minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

}  // namespace

std::string SelectionTextToUtf8(SelectionEncoding encoding, std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  if (encoding == SelectionEncoding::Latin1) {
    for (char c : bytes) {
      if (c != '\0') AppendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
  }
  while (!bytes.empty()) {
    std::uint32_t code;
    std::size_t length = DecodeOne(bytes, &code);
    if (length == 0) {
      // One malformed byte at a time, so that the text after it is kept.
      code = kReplacement;
      length = 1;
    }
    if (code != 0) AppendUtf8(out, code);
    bytes.remove_prefix(length);
  }
  return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    std::uint32_t code;
    const std::size_t length = DecodeOne(utf8, &code);
    if (length == 0 || code > 0xFF) return std::nullopt;
    out += static_cast<char>(code);
    utf8.remove_prefix(length);
  }
  return out;
}

}  // namespace platform
