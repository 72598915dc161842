// File names are bytes on Linux; the screen and the edit controls want UTF-8. A name is shown
// with each byte that is not part of a well-formed UTF-8 character replaced by U+FFFD (the rule
// the text drawing follows), while the bytes themselves are kept for opening the file.
#pragma once

#include <string>
#include <string_view>

namespace platform::dialogs {

bool IsValidUtf8(std::string_view bytes);
// `bytes` unchanged when it is valid UTF-8; otherwise each malformed byte becomes U+FFFD.
std::string DisplayName(std::string_view bytes);

}  // namespace platform::dialogs
