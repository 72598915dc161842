#include "platform/gdi/text_source.h"

#include <algorithm>

namespace platform::gdi {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kZeroWidthSpace = 0x200B;
// A word joiner: invisible, no room, and no line break either side, as a control had none.
constexpr char32_t kWordJoiner = 0x2060;

// Decodes one character at `i`; 0 bytes read means a malformed byte. Overlong forms,
// surrogates and values past Unicode are as malformed as broken sequences.
std::size_t Decode(std::string_view text, std::size_t i, char32_t* out) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    *out = lead;
    return 1;
  }
  int extra = 0;
  char32_t code = 0, minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + static_cast<std::size_t>(extra) >= text.size()) return 0;
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  *out = code;
  return static_cast<std::size_t>(extra) + 1;
}

// Line and paragraph separators would start new lines inside a layout; a line drawn here is
// one line whatever it holds.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::size_t CleanText::CleanOffset(std::size_t source_offset) const {
  return static_cast<std::size_t>(std::lower_bound(source.begin(), source.end(), source_offset) -
                                  source.begin());
}

bool AppendUtf8(std::string* out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return true;
}

CleanText CleanUtf8(std::string_view bytes, Tabs tabs) {
  CleanText clean;
  clean.text.reserve(bytes.size());
  clean.source.reserve(bytes.size() + 1);
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t c = 0;
    const std::size_t read = Decode(bytes, i, &c);
    const std::size_t before = clean.text.size();
    if (read == 0) {
      AppendUtf8(&clean.text, kReplacement);
    } else if (c == U'\t' && tabs == Tabs::Expand) {
      clean.text.push_back('\t');
    } else if (c == U'\t') {
      AppendUtf8(&clean.text, kZeroWidthSpace);
    } else if (IsControl(c)) {
      AppendUtf8(&clean.text, kWordJoiner);
    } else {
      clean.text.append(bytes.substr(i, read));
    }
    // A copied character maps byte for byte; a replaced one maps every byte to its start.
    const bool copied = read > 0 && clean.text.size() - before == read &&
                        clean.text.compare(before, read, bytes.substr(i, read)) == 0;
    for (std::size_t k = 0; before + k < clean.text.size(); ++k) {
      clean.source.push_back(copied ? i + k : i);
    }
    i += read == 0 ? 1 : read;
  }
  clean.source.push_back(bytes.size());
  return clean;
}

}  // namespace platform::gdi
