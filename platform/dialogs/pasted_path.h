// What a pasted name means in the open-file dialog's name field. File managers and terminals
// copy paths in forms of their own: quoted ('/a b/c.png' or "/a b/c.png", as "copy path" and
// shell quoting give), with the line break a terminal copy ends in, or as a file: URI. Each is
// read as the path it stands for. Free of any window.
#pragma once

#include <string>
#include <string_view>

namespace platform::dialogs {

// The path `text` stands for: trailing line breaks and blanks dropped, then one pair of
// matching quotes around the whole taken off (when no quote of that kind is inside), then a
// file: URI of this machine turned into its path. Anything else comes back as it was, so a
// plain typed name is never changed; a file: URI of another machine stays a URI, which names
// no file here.
std::string ReadPastedPath(std::string_view text);

}  // namespace platform::dialogs
