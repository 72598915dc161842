// Which folder the open-file dialog shows: where it starts, Look in, Back, Up, a folder that
// goes away, and the message when a folder cannot be read.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/controls/controls.h"
#include "platform/dialogs/file_name_text.h"
#include "platform/dialogs/file_view.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/personal_places.h"
#include "platform/dialogs/typed_path.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

std::string CurrentFolder() {
  std::string buffer(4096, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

std::string WhyNotReadable(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "You do not have permission to open this folder.";
    case ENOENT:
      return "The folder does not exist.";
    case ENOTDIR:
      return "This is not a folder.";
    default:
      return std::string("The folder cannot be opened: ") + std::strerror(error) + ".";
  }
}

// The folders from the root down to `folder`, "/" first.
std::vector<std::string> AncestorsOf(const std::string& folder) {
  std::vector<std::string> chain{"/"};
  for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    const std::string piece = folder.substr(0, slash);
    if (piece.size() > 1) chain.push_back(piece);
    if (slash == std::string::npos) break;
  }
  return chain;
}

}  // namespace

void OpenDialog::StartFolder() {
  const std::string current = CurrentFolder();
  std::vector<std::string> candidates;
  if (ofn_.lpstrInitialDir && *ofn_.lpstrInitialDir) {
    candidates.push_back(ResolveTypedPath(ofn_.lpstrInitialDir, current.empty() ? "/" : current, home_));
  }
  if (!current.empty()) candidates.push_back(current);
  if (!home_.empty()) candidates.push_back(home_);
  candidates.push_back("/");
  for (const std::string& folder : candidates) {
    if (Navigate(folder, History::Forget, false)) return;
  }
}

bool OpenDialog::Navigate(const std::string& folder, History history, bool report) {
  FileView* view = View();
  if (!view) return false;
  const std::string current = view->Folder();
  if (const int error = view->OpenFolder(folder)) {
    if (report) ShowProblem(DisplayName(folder), WhyNotReadable(error));
    return false;
  }
  if (history == History::Record && !current.empty() && current != folder) back_.push_back(current);
  picked_display_.clear();
  picked_name_.clear();
  FillLookIn();
  UpdateToolbar();
  SendHookNotify(CDN_FOLDERCHANGE);
  return true;
}

void OpenDialog::GoUp() {
  FileView* view = View();
  if (!view || view->Folder() == "/") return;
  const std::string left = view->Folder();
  if (Navigate(ParentOf(left), History::Record, true)) {
    // The folder just left is selected, so that going back down is one key away.
    if (FileView* shown = View()) shown->SelectName(LastSegment(left));
  }
}

void OpenDialog::GoBack() {
  while (!back_.empty()) {
    const std::string target = back_.back();
    back_.pop_back();
    if (Navigate(target, History::Forget, true)) return;
  }
  UpdateToolbar();
}

void OpenDialog::FolderGone() {
  FileView* view = View();
  if (!view) return;
  // The nearest ancestor that can still be shown takes its place.
  for (std::string folder = ParentOf(view->Folder());; folder = ParentOf(folder)) {
    if (Navigate(folder, History::Forget, false) || folder == "/") return;
  }
}

void OpenDialog::FillLookIn() {
  FileView* view = View();
  HWND combo = GetDlgItem(frame_, cmb2);
  if (!view || !combo) return;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  // Each ancestor by its full path, the folder shown last among them, then the home folder.
  look_in_ = AncestorsOf(view->Folder());
  for (const std::string& folder : look_in_) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DisplayName(folder).c_str()));
  }
  const int selected = static_cast<int>(look_in_.size()) - 1;
  if (!home_.empty() && home_ != view->Folder()) {
    look_in_.push_back(home_);
    const std::string text = DisplayName(home_) + "  (home)";
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // The person's own places come last, by their names; one already listed above is not
  // repeated.
  for (const Place& place : PersonalPlaces(home_)) {
    if (std::find(look_in_.begin(), look_in_.end(), place.path) != look_in_.end()) continue;
    look_in_.push_back(place.path);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DisplayName(place.label).c_str()));
  }
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void OpenDialog::UpdateToolbar() {
  FileView* view = View();
  HWND toolbar = GetDlgItem(frame_, ctl1);
  SendMessageA(toolbar, TB_ENABLEBUTTON, kBackCommand, MAKELPARAM(back_.empty() ? 0 : 1, 0));
  const bool at_root = !view || view->Folder() == "/";
  SendMessageA(toolbar, TB_ENABLEBUTTON, kUpCommand, MAKELPARAM(at_root ? 0 : 1, 0));
}

void OpenDialog::ShowProblem(const std::string& subject, const std::string& problem) {
  const std::string text = subject + "\n" + problem;
  char caption[256];
  GetWindowTextA(frame_, caption, sizeof(caption));
  MessageBoxA(frame_, text.c_str(), caption, MB_OK | MB_ICONWARNING);
}

}  // namespace platform::dialogs
