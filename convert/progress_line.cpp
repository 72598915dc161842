#include "convert/progress_line.h"

namespace vellumark {

void ProgressLine::Show(std::size_t done, std::size_t total) {
  if (!enabled_) return;
  std::fprintf(stream_, "\r\033[Kconverting: %zu of %zu done", done, total);
  std::fflush(stream_);
  visible_ = true;
}

void ProgressLine::Clear() {
  if (!visible_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  visible_ = false;
}

}  // namespace vellumark
