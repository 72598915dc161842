#include "platform/dialogs/recent_choice.h"

#include "platform/dialogs/typed_path.h"
#include "platform/files/mime_type.h"
#include "platform/files/readable_file.h"
#include "platform/files/recently_used.h"
#include "platform/thumbnails/file_uri.h"

namespace platform::dialogs {

void RememberChosenFile(const std::string& path) {
  // A name typed for a file that does not exist is no use to anyone's "Recent".
  if (files::KindOfFile(path.c_str()) != files::FileKind::kRegular) return;
  const std::string list = files::RecentlyUsedPath(HomeFolder());
  if (list.empty()) return;
  const files::RecentUse use{thumbnails::FileUri(path), files::MimeTypeOfFile(path),
                             kRecentApplication, kRecentApplication};
  files::RecordRecentUse(list, use);
}

}  // namespace platform::dialogs
