#include "platform/dialogs/file_name_offsets.h"

namespace platform::dialogs {

FileNameOffsets OffsetsInPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot <= name) return {name, path.size()};
  if (dot + 1 == path.size()) return {name, 0};
  return {name, dot + 1};
}

}  // namespace platform::dialogs
