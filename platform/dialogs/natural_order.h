// The order people expect names in: letters without regard to case, and runs of digits by their
// value, so that "img2" comes before "img10".
#pragma once

#include <string_view>

namespace platform::dialogs {

// Negative, zero or positive as `a` sorts before, with or after `b`. Runs of digits compare by
// value (leading zeros aside, fewer zeros first on a tie), ASCII letters without regard to case,
// any other bytes by value; names that still tie compare byte for byte.
int NaturalCompare(std::string_view a, std::string_view b);

}  // namespace platform::dialogs
