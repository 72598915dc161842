// Whether a file can be opened for reading before the image library is asked to read it.
#pragma once

namespace vellumark {

// True when `path` names a regular file that opens for binary reading. A folder opens with
// fopen here but holds no picture, so it counts as a file that cannot be opened; a FIFO, socket
// or device is refused before anything opens it, since reading one can wait forever.
bool CanOpenForReading(const char* path);

}  // namespace vellumark
