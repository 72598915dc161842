// Copying text into the floating window's fixed-size character buffers (title and overlay
// text). No window system.
#pragma once

#include <cstddef>

namespace vellumark {

// Copies `text` (null counts as empty) into `buffer` of `capacity` bytes, NUL-terminated. Text
// that does not fit is cut to fit, at a character boundary so that no UTF-8 sequence is left
// half.
void CopyCut(char* buffer, std::size_t capacity, const char* text);

}  // namespace vellumark
