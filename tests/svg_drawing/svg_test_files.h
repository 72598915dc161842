// What the SVG drawing tests share: documents written to and read from files, drawings made by
// rsvg-convert for comparison, and questions about the pixels of a drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/svg_drawing.h"

namespace vellumark::testing {

// Opens `path`, loads it as SvgDocument::Load does for the converter, and closes it.
SvgDocument LoadSvgFile(const std::string& path);
// IsSvgDocument on `path`, opened for the question.
bool IsSvgFile(const std::string& path);

// `bytes` compressed with gzip, as an .svgz file holds them.
std::string Gzipped(std::string_view bytes);

// A small PNG of one opaque colour.
void WriteSolidPng(const std::string& path, int red, int green, int blue);

// What `rsvg-convert -w width` draws from `svg`, read back as straight RGBA.
SvgPicture RsvgConvert(const std::string& svg, std::size_t width);

// Whether the drawings are the same size and no channel of a pixel differs by more than
// `tolerance`; on failure, the largest difference and the first pixel that shows it.
::testing::AssertionResult DrawnAlike(const SvgPicture& ours, const SvgPicture& theirs,
                                      int tolerance);

// Pixels of an opaque colour near `red`, `green`, `blue`.
std::size_t CountColour(const SvgPicture& picture, int red, int green, int blue);

}  // namespace vellumark::testing
