#include "floatwindow/text_buffer.h"

#include <cstring>

namespace vellumark {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void CopyCut(char* buffer, std::size_t capacity, const char* text) {
  if (capacity == 0) return;
  std::size_t length = text ? std::strlen(text) : 0;
  if (length >= capacity) {
    length = capacity - 1;
    // Step back to the first byte of the character that would be split.
    while (length > 0 && IsContinuationByte(text[length])) --length;
  }
  if (length > 0) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

}  // namespace vellumark
