// Little-endian readers for the fields of a DIB header held as plain bytes (the clipboard's
// copy of a frame), whatever the machine's own byte order. Each reads at `cursor` and moves it
// past what it read. The caller makes sure the bytes are there.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace vellumark {

WORD ReadWordLE(const BYTE* bytes, std::size_t& cursor);
DWORD ReadDwordLE(const BYTE* bytes, std::size_t& cursor);
LONG ReadLongLE(const BYTE* bytes, std::size_t& cursor);

}  // namespace vellumark
