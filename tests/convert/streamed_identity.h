// Converts one source both ways, streamed and whole, and says whether the results differ.
#pragma once

#include <string>

#include "convert/convert_to_eps2.h"

namespace vellumark::testing {

// Whether the streamed read takes this file (rather than leaving it to the whole read).
bool TakesStreamedRead(const std::string& path);

// Converts `path` with each reading and compares what a caller sees: the outcome and its code,
// the warning and damage reported, the picture's size and bounding box, and the EPS's bytes but
// for its title and date lines. Returns "" when all agree, else what differs. The outputs are
// removed afterwards.
std::string CompareReadings(const std::string& path, ColourMode mode);

}  // namespace vellumark::testing
