/*
 * Lends the string's own storage to code that writes through a pointer, then cuts the length to
 * the text written, never lengthening it.
 */
#include "platform/framework/cstring.h"

#include <algorithm>
#include <cstring>

LPSTR CString::GetBuffer(int min_length) {
  if (min_length > GetLength()) text_.resize(static_cast<std::size_t>(min_length));
  return text_.data();
}

void CString::ReleaseBuffer(int new_length) {
  const std::size_t length = new_length < 0 ? std::strlen(text_.c_str())
                                            : static_cast<std::size_t>(new_length);
  text_.resize(std::min(length, text_.size()));
}
