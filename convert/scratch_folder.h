// A private folder for the image library's temporary files (it writes a few for every EPS it
// encodes, and whole pixel caches for pictures too large for memory), so that all of them can
// be removed whatever happens, also when the program is interrupted halfway.
#pragma once

#include <string>

namespace vellumark {

// Makes a new folder "vellumark-convert-XXXXXX" in the folder the image library would use (its
// MAGICK_TEMPORARY_PATH, else TMPDIR, else /tmp) and points the library at it. Call before the
// library is initialised and before any thread exists (it sets an environment variable).
// Returns the folder, or an empty string when none could be made; the library then keeps its
// usual folder.
std::string UsePrivateScratchFolder();

// Removes the folder and everything in it, also while the library is still writing there.
void RemoveScratchFolder(const std::string& folder);

}  // namespace vellumark
