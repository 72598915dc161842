// The files a "text/uri-list" names, as file managers offer them when files are dragged or
// copied. No window system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// The local paths of the URIs in `list`, in order (RFC 2483: one URI a line, lines ending in
// CR LF, lines that start with '#' are comments). A bare LF also ends a line, spaces and tabs
// around a URI and the zero bytes some programs end the list with are ignored. A line with a
// control character inside, or a URI that names no file on this machine (LocalPathOfUri), is
// left out, so an empty result means there is nothing to open.
std::vector<std::string> LocalPathsOfUriList(std::string_view list);

}  // namespace platform::files
