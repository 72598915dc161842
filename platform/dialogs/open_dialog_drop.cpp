// Files dropped on the open-file dialog, as file choosers take them: a folder is opened; a file
// has its folder opened and is selected there (and so named in the name field and previewed,
// as after a click on it). Of several files the first counts.
#include "platform/dialogs/file_name_text.h"
#include "platform/dialogs/file_view.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/typed_path.h"
#include "platform/files/readable_file.h"
#include "platform/window/user.h"

namespace platform::dialogs {

void OpenDialog::OnDropFiles(HDROP drop) {
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
  std::string path(count > 0 ? DragQueryFileA(drop, 0, nullptr, 0) : 0, '\0');
  if (!path.empty()) DragQueryFileA(drop, 0, path.data(), static_cast<UINT>(path.size() + 1));
  DragFinish(drop);
  if (path.empty() || path.front() != '/') return;
  path = NormalizePath(path);
  if (files::KindOfFile(path.c_str()) == files::FileKind::kFolder) {
    Navigate(path, History::Record, true);
    return;
  }
  const std::string folder = ParentOf(path);
  FileView* view = View();
  if (!view || (view->Folder() != folder && !Navigate(folder, History::Record, true))) return;
  // The name goes into the name field at once, so that Open takes the file even where the
  // filter keeps it out of the view; the view selects it as soon as it lists it, which fills
  // the field again and tells the hook (CDN_SELCHANGE), as a click does.
  picked_name_ = std::string(LastSegment(path));
  picked_display_ = DisplayName(picked_name_);
  SetDlgItemTextA(frame_, edt1, picked_display_.c_str());
  View()->SelectName(picked_name_);
}

}  // namespace platform::dialogs
