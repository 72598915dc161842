// Everything vellumark-convert prints: help, version, result lines and error lines.
#pragma once

#include <cstddef>
#include <string>

#include "convert/conversion_report.h"

namespace vellumark {

inline constexpr const char* kCliName = "vellumark-convert";

std::string CliHelpText();
std::string CliVersionText();
// For a usage error: the complaint and where to find help.
std::string CliUsageErrorText(const std::string& error);
// For a written file: "photo.jpg.EPS2: 595 x 446 pixels, bounding box 0 0 504 378 points", with
// what its reader should know in parentheses at the end: "(first of 3 pages)".
std::string CliResultLine(const ConversionReport& report);
// For its PDF copy: "photo.jpg.pdf: 595 x 446 pixels, page 504 x 378 points".
std::string CliPdfResultLine(const ConversionReport& report);
// For a failed file: "vellumark-convert: photo.jpg: does not exist".
std::string CliFailureLine(const std::string& source, const ConversionReport& report);
// For a run ended by a signal: "vellumark-convert: interrupted: 3 of 20 files converted".
std::string CliInterruptedText(std::size_t converted, std::size_t total);

}  // namespace vellumark
