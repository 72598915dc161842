#include "convert/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>

namespace vellumark {

std::string UsePrivateScratchFolder() {
  const char* parent = getenv("MAGICK_TEMPORARY_PATH");
  if (parent == nullptr || *parent == '\0') parent = getenv("TMPDIR");
  if (parent == nullptr || *parent == '\0') parent = "/tmp";
  std::string folder = std::string(parent) + "/vellumark-convert-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return "";
  setenv("MAGICK_TEMPORARY_PATH", folder.c_str(), 1);
  return folder;
}

void RemoveScratchFolder(const std::string& folder) {
  // A worker may create another file between the emptying and the removal of the folder; once
  // the folder is gone, its next temporary file fails to open instead.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (!error || !std::filesystem::exists(folder, error)) return;
  }
}

}  // namespace vellumark
