// The "N of M" line that a batch shows on a terminal, redrawn in place.
#pragma once

#include <cstddef>
#include <cstdio>

namespace vellumark {

// Draws the progress line on `stream` when enabled; otherwise does nothing. Clear() removes the
// line so that other output starts on a clean line; Show() draws it again.
class ProgressLine {
 public:
  ProgressLine(std::FILE* stream, bool enabled) : stream_(stream), enabled_(enabled) {}

  void Show(std::size_t done, std::size_t total);
  void Clear();

 private:
  std::FILE* stream_;
  bool enabled_;
  bool visible_ = false;
};

}  // namespace vellumark
