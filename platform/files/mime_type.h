// The MIME type of a file as the desktop's shared MIME database judges it (by its name and its
// first bytes), for the entries other programs read. No window system.
#pragma once

#include <string>

namespace platform::files {

// "image/png", ...; "application/octet-stream" when nothing is known about the file.
std::string MimeTypeOfFile(const std::string& path);

}  // namespace platform::files
