// Reads and fixes the DSC comments at the head of an EPS file held in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/conversion_report.h"

namespace vellumark {

// The text that goes between the parentheses of "%%Title: (...)": the name with every control
// character replaced by '?', so that no name can end the comment line and add PostScript of its
// own to the header.
std::string TitleText(std::string_view name);

// Replaces the text of the "%%Title:" comment among the header comments with TitleText(name).
// Returns false when the header has no title comment.
bool ReplaceTitle(std::string& eps, std::string_view name);

// The "%%BoundingBox:" comment of the header, if there is one with four numbers.
std::optional<BoundingBox> ReadBoundingBox(std::string_view eps);

}  // namespace vellumark
