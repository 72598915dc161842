// Which layout each view command gives.
#include "platform/dialogs/file_view_icon_layout.h"
#include "platform/dialogs/file_view_list_layout.h"

namespace platform::dialogs {

std::unique_ptr<FileViewLayout> MakeFileViewLayout(UINT command, FileViewHost& host) {
  switch (command) {
    case ListLayout::kCommand:
      return std::make_unique<ListLayout>(host);
    case 28717:  // thumbnails: large icons until pictures are made for them
      return std::make_unique<IconLayout>(host, command);
    default:
      return nullptr;
  }
}

}  // namespace platform::dialogs
