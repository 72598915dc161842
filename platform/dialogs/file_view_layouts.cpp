// Which layout each view command gives.
#include "platform/dialogs/file_view_list_layout.h"
#include "platform/dialogs/file_view_thumbnail_layout.h"

namespace platform::dialogs {

std::unique_ptr<FileViewLayout> MakeFileViewLayout(UINT command, FileViewHost& host) {
  switch (command) {
    case ListLayout::kCommand:
      return std::make_unique<ListLayout>(host);
    case ThumbnailLayout::kCommand:
      return std::make_unique<ThumbnailLayout>(host);
    default:
      return nullptr;
  }
}

}  // namespace platform::dialogs
