// Finds the picture inside an EPS that the library's "EPS2" writer made: its JPEG data, kept
// byte for byte, and where the page draws it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vellumark {

// The one JPEG picture of an EPS2 file and the rectangle it fills, in PostScript points.
struct EpsPicture {
  std::string_view jpeg;  // from the start-of-image marker to the end-of-image marker
  double x = 0;           // lower-left corner
  double y = 0;
  double width = 0;
  double height = 0;
};

// Reads the writer's data block: the "DisplayImage" call with its translation, scale, label
// lines, pixel size and class lines, then the binary JPEG data up to "%%EndData". Returns
// nullopt unless that block holds one baseline or progressive JPEG of `columns` x `rows` pixels
// in gray, RGB or CMYK.
std::optional<EpsPicture> FindEpsPicture(std::string_view eps, std::size_t columns,
                                         std::size_t rows);

}  // namespace vellumark
