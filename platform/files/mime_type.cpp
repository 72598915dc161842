#include "platform/files/mime_type.h"

#include <gio/gio.h>

#include "platform/files/readable_file.h"

namespace platform::files {
namespace {

// As much of a file's start as the database's magic rules look at for common types.
constexpr std::size_t kSniffedBytes = 4096;

}  // namespace

std::string MimeTypeOfFile(const std::string& path) {
  std::string start;
  OpenedFile file;
  if (OpenReadableFile(path.c_str(), file).ok()) {
    start = ReadFileStart(file.descriptor(), kSniffedBytes).value_or(std::string());
  }
  gchar* type = g_content_type_guess(path.c_str(), reinterpret_cast<const guchar*>(start.data()),
                                     start.size(), nullptr);
  gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
  std::string result = mime ? mime : "application/octet-stream";
  g_free(mime);
  g_free(type);
  return result;
}

}  // namespace platform::files
