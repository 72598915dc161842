// Turns ImageMagick's exception texts into something a person can read.
#pragma once

#include <string>

namespace vellumark {

// Drops the program-name prefix and the source location ("@ error/png.c/ReadPNGImage/4115")
// that the library adds, keeping the reason: "improper image header `scan.png'".
std::string CleanLibraryMessage(const std::string& what);

}  // namespace vellumark
