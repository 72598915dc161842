// A picture on the clipboard (a packed DIB: the platform's in-memory bitmap) in the file formats
// image programs paste. No window system here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The DIB as a .bmp file: the file header the DIB lacks, then the DIB. Nothing when the DIB's
// header is not a bitmap header or claims more than the block holds.
std::optional<std::string> DibToBmpFile(const std::vector<unsigned char>& dib);

// The DIB as a PNG file; nothing when it cannot be read.
std::optional<std::string> DibToPng(const std::vector<unsigned char>& dib);

}  // namespace platform
