// The local path a file: URI names, as file managers give them in drops and in copied paths.
// No window system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// The absolute path of a "file:" URI that names a file on this machine: "file:///p",
// "file://localhost/p" or "file://<this machine's host name>/p", with %XX escapes decoded (either
// case). Nothing for another host, a relative or empty path, a bad escape, a NUL byte (raw or
// escaped), a query or fragment part, or any other scheme. The scheme is matched without regard
// to case.
std::optional<std::string> LocalPathOfUri(std::string_view uri);

}  // namespace platform::files
