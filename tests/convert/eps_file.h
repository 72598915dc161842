// Reads the parts of a written EPS file that the tests check, independently of the product code.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vellumark::testing {

// The lines from the start of the file up to and including "%%EndComments".
std::vector<std::string> HeaderLines(const std::string& eps);

// The four numbers of "%%BoundingBox:", as written.
std::optional<std::array<int, 4>> BoundingBoxOf(const std::string& eps);

// The file with its "%%Title:" and "%%CreationDate:" lines removed, for comparing two outputs.
std::string WithoutTitleAndDate(const std::string& eps);

// The JPEG data the EPS draws: from the first start-of-image marker after "DisplayImage" to the
// line break before "%%EndData". Empty when there is none.
std::string JpegDataOf(const std::string& eps);

}  // namespace vellumark::testing
