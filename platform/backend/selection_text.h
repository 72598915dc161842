// Text as it travels through desktop selections, and the conversions at that border. Pure
// functions, no window system: received bytes come from other programs and may be anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How the bytes of a selection reply are encoded, by the reply's type: UTF8_STRING and
// text/plain;charset=utf-8 are UTF-8; STRING is ISO Latin-1.
enum class SelectionEncoding { Utf8, Latin1 };

// The text the bytes hold, as valid UTF-8: malformed UTF-8 sequences become U+FFFD, and the NUL
// bytes some programs end their text with are dropped, since a NUL ends a C string.
std::string SelectionTextToUtf8(SelectionEncoding encoding, std::string_view bytes);

// The text in Latin-1 for STRING requests, or nothing when a character has no Latin-1 form.
// Expects valid UTF-8 (what the process offers).
std::optional<std::string> Utf8ToLatin1(std::string_view utf8);

}  // namespace platform
