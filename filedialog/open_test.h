// Whether a file can be opened for reading before the image library is asked to read it.
#pragma once

namespace vellumark {

// True when `path` names a file that opens for binary reading ("rb"). A folder opens with
// fopen here but holds no picture, so it counts as a file that cannot be opened.
bool CanOpenForReading(const char* path);

}  // namespace vellumark
