/*
 * Assembles integers byte by byte, so the source needs no alignment; bytes 0x34, 0x12 read as
 * 0x1234.
 */
#include "capture/le_readers.h"

namespace vellumark {

WORD ReadWordLE(const BYTE* bytes, std::size_t& cursor) {
  const BYTE* p = bytes + cursor;
  cursor += 2;
  return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD ReadDwordLE(const BYTE* bytes, std::size_t& cursor) {
  const BYTE* p = bytes + cursor;
  cursor += 4;
  // Widened before shifting, since a top byte of 0x80 or more would not fit a signed int.
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

LONG ReadLongLE(const BYTE* bytes, std::size_t& cursor) {
  // Two's complement by conversion, which C++20 defines.
  return static_cast<LONG>(ReadDwordLE(bytes, cursor));
}

}  // namespace vellumark
