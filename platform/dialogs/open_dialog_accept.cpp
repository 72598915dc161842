// The name field's rules: what its text names, and what Open does with it (a folder is shown, a
// pattern filters the view, a file is accepted, a missing one is refused where it must exist, a
// FIFO, socket or device is always refused).
#include "platform/controls/controls.h"
#include "platform/dialogs/file_name_text.h"
#include "platform/dialogs/file_view.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/pasted_path.h"
#include "platform/dialogs/typed_path.h"
#include "platform/files/readable_file.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

enum class Found { Folder, File, Special, Nothing };

Found Look(const std::string& path) {
  switch (files::KindOfFile(path.c_str())) {
    case files::FileKind::kFolder:
      return Found::Folder;
    case files::FileKind::kRegular:
      return Found::File;
    case files::FileKind::kOther:
      return Found::Special;
    case files::FileKind::kMissing:
      break;
  }
  return Found::Nothing;
}

}  // namespace

std::string OpenDialog::PathOfName(const std::string& text) const {
  FileView* view = View();
  const std::string folder = view ? view->Folder() : "/";
  // A name the view showed stands for the bytes it was shown for, which may differ from its
  // text when the name is not valid UTF-8.
  if (!picked_name_.empty() && text == picked_display_) return JoinPath(folder, picked_name_);
  if (view && text.find('/') == std::string::npos) {
    const int item = view->Model().FindDisplay(text);
    if (item >= 0) return JoinPath(folder, view->Model().At(item).name);
  }
  return ResolveTypedPath(text, folder, home_);
}

void OpenDialog::OnOk() {
  FileView* view = View();
  if (!view) return;
  // Enter in the view on a folder opens it.
  if (GetFocus() == view_) {
    if (const FolderEntry* entry = view->Selected(); entry && entry->kind == EntryKind::Folder) {
      Navigate(JoinPath(view->Folder(), entry->name), History::Record, true);
      return;
    }
  }
  // A name the view showed is taken as it stands; anything else may be a pasted path.
  const std::string field = NameFieldText();
  const std::string text = !picked_name_.empty() && field == picked_display_ ? field : ReadPastedPath(field);
  if (text.find_first_not_of(" \t") == std::string::npos) return;
  if (HasWildcard(text)) {
    // "*.png" filters the folder shown; "photos/*.png" opens photos first.
    const std::size_t slash = text.rfind('/');
    if (slash != std::string::npos) {
      const std::string folder = ResolveTypedPath(text.substr(0, slash + 1), view->Folder(), home_);
      if (!Navigate(folder, History::Record, true)) return;
    }
    typed_patterns_ = slash == std::string::npos ? text : text.substr(slash + 1);
    SetDlgItemTextA(frame_, edt1, typed_patterns_.c_str());
    ApplyFilter();
    return;
  }
  Open(text, PathOfName(text), true);
}

void OpenDialog::Open(const std::string& shown, const std::string& path, bool from_field) {
  switch (Look(path)) {
    case Found::Folder:
      if (Navigate(path, History::Record, true) && from_field) SetDlgItemTextA(frame_, edt1, "");
      return;
    case Found::File:
      Accept(path);
      return;
    case Found::Special:
      // A FIFO, socket or device: reading one can wait forever or never end, so whoever
      // takes the name would hang on it. It is refused before anything opens it.
      ShowProblem(shown, "The file cannot be opened: not a regular file.");
      return;
    case Found::Nothing:
      break;
  }
  // A name typed without an extension may mean the default one.
  if (ofn_.lpstrDefExt && *ofn_.lpstrDefExt && LastSegment(path).find('.') == std::string_view::npos) {
    const std::string with_extension = path + "." + ofn_.lpstrDefExt;
    if (Look(with_extension) == Found::File) {
      Accept(with_extension);
      return;
    }
  }
  const std::string folder = ParentOf(path);
  if ((ofn_.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && Look(folder) != Found::Folder) {
    ShowProblem(DisplayName(folder), "The folder does not exist. Check the path and try again.");
    return;
  }
  if (ofn_.Flags & OFN_FILEMUSTEXIST) {
    ShowProblem(shown, "The file does not exist. Check the name and try again.");
    return;
  }
  Accept(path);
}

void OpenDialog::Accept(const std::string& path) {
  result_ = path;
  const LRESULT chosen = SendDlgItemMessageA(frame_, cmb1, CB_GETCURSEL, 0, 0);
  if (chosen >= 0) ofn_.nFilterIndex = static_cast<DWORD>(chosen) + 1;
  if (SendDlgItemMessageA(frame_, chx1, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    ofn_.Flags |= OFN_READONLY;
  } else {
    ofn_.Flags &= ~OFN_READONLY;
  }
  EndDialog(frame_, IDOK);
}

}  // namespace platform::dialogs
