// The file: URI of a local path, written the way the desktop writes it, so that the thumbnails
// this program stores and the ones the desktop's file managers store are found under one name.
#pragma once

#include <string>

namespace platform::thumbnails {

// "file://" and the path made absolute (against the working folder) and lexically normal (no
// "." or ".." parts, no doubled slashes, symbolic links kept), with every byte except ASCII
// letters, digits and !$&'()*+,-./:=@_~ escaped as %XX in capitals.
std::string FileUri(const std::string& path);

}  // namespace platform::thumbnails
