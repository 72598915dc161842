#include "open_dialog_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>


namespace open_dialog_test {

namespace fs = std::filesystem;

namespace {

using platform::dialogs::FileViewOf;

constexpr DWORD kConditionTimeoutMs = 20000;
constexpr int kGraceTicks = 100;

std::string EventName(UINT code) {
  switch (code) {
    case CDN_INITDONE: return "CDN_INITDONE";
    case CDN_SELCHANGE: return "CDN_SELCHANGE";
    case CDN_FOLDERCHANGE: return "CDN_FOLDERCHANGE";
    default: return "WM_NOTIFY " + std::to_string(static_cast<int>(code));
  }
}

UINT_PTR CALLBACK RecordingHook(HWND own, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* run = reinterpret_cast<OpenRun*>(GetWindowLongA(own, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      run = reinterpret_cast<OpenRun*>(reinterpret_cast<OPENFILENAMEA*>(lparam)->lCustData);
      SetWindowLongA(own, DWLP_USER, reinterpret_cast<LONG_PTR>(run));
      run->own = own;
      run->frame = GetParent(own);
      run->init_lparam = lparam;
      run->events.push_back("WM_INITDIALOG");
      PostMessageA(own, WM_USER + 1, 0, 0);
      run->script.Start(own);
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* note = reinterpret_cast<const OFNOTIFYA*>(lparam);
      run->events.push_back(EventName(note->hdr.code));
      run->notes.push_back(*note);
      return TRUE;
    }
    case WM_USER + 1:
      run->events.push_back("WM_USER+1");
      return TRUE;
    case WM_TIMER:
      return run && run->script.OnTimer(own, wparam) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

TestTree::TestTree() {
  std::string pattern = (fs::temp_directory_path() / "open-dialog-XXXXXX").string();
  root_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

TestTree::~TestTree() {
  std::error_code ignored;
  // Folders a test made unreadable are opened up again so that they can be removed.
  for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(root_, ignored);
}

std::string TestTree::Path(std::string_view relative) const {
  return relative.empty() ? root_ : root_ + "/" + std::string(relative);
}

void TestTree::File(std::string_view relative, std::string_view content) const {
  std::ofstream(Path(relative), std::ios::binary) << content;
}

void TestTree::Folder(std::string_view relative) const { fs::create_directories(Path(relative)); }

void TestTree::Link(std::string_view relative, std::string_view target) const {
  fs::create_symlink(std::string(target), Path(relative));
}

Script& Script::When(Condition condition, Step step) {
  steps_.push_back({std::move(condition), std::move(step)});
  return *this;
}

void Script::Start(HWND own) { SetTimer(own, kTimerId, 10, nullptr); }

bool Script::OnTimer(HWND own, WPARAM timer_id) {
  if (timer_id != kTimerId) return false;
  HWND frame = GetParent(own);
  if (steps_.empty()) {
    if (++idle_ticks_ > kGraceTicks) {
      ADD_FAILURE() << "the script ran out while the dialog was still up";
      KillTimer(own, kTimerId);
      EndDialog(frame, IDCANCEL);
    }
    return true;
  }
  Entry& next = steps_.front();
  if (next.condition && !next.condition(frame)) {
    if (waiting_since_ == 0) waiting_since_ = GetTickCount();
    if (GetTickCount() - waiting_since_ > kConditionTimeoutMs) {
      ADD_FAILURE() << "a step waited in vain for its condition";
      steps_.clear();
      KillTimer(own, kTimerId);
      EndDialog(frame, IDCANCEL);
    }
    return true;
  }
  waiting_since_ = 0;
  Step step = std::move(next.step);
  steps_.pop_front();
  step(frame);
  return true;
}

OpenRun::OpenRun() {
  ofn.lStructSize = sizeof(ofn);
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof(file);
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  ofn.lpfnHook = RecordingHook;
  ofn.lCustData = reinterpret_cast<LPARAM>(this);
}

void OpenRun::SetFilter(std::string_view bars) {
  filter = std::string(bars);
  for (char& c : filter) {
    if (c == '|') c = '\0';
  }
  filter += '\0';
  filter += '\0';
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
}

BOOL RunOpenDialog(OpenRun& run) {
  if (!run.initial_dir.empty()) run.ofn.lpstrInitialDir = run.initial_dir.c_str();
  return GetOpenFileNameA(&run.ofn);
}

platform::dialogs::FileView* ViewOf(HWND frame) { return FileViewOf(GetDlgItem(frame, lst2)); }

bool Shows(HWND frame, const std::string& folder) {
  platform::dialogs::FileView* view = ViewOf(frame);
  return view && view->Folder() == folder && !view->Listing();
}

std::string NameField(HWND frame) {
  char text[4096];
  GetDlgItemTextA(frame, edt1, text, sizeof(text));
  return text;
}

POINT CentreOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT ItemPoint(HWND frame, std::string_view name) {
  platform::dialogs::FileView* view = ViewOf(frame);
  const int item = view ? view->Model().FindName(name) : -1;
  EXPECT_GE(item, 0) << "no item named " << name;
  if (item < 0) return {0, 0};
  view->ScrollIntoView(item);
  const RECT r = view->ItemClientRect(item);
  // The middle of the icon and the start of the name: a point on the item in any layout.
  POINT p{r.left + 12, (r.top + r.bottom) / 2};
  ClientToScreen(GetDlgItem(frame, lst2), &p);
  return p;
}

std::vector<std::string> ItemNames(HWND frame) {
  std::vector<std::string> names;
  if (platform::dialogs::FileView* view = ViewOf(frame)) {
    for (int i = 0; i < view->Model().Count(); ++i) names.push_back(view->Model().At(i).name);
  }
  return names;
}

std::string SelectedName(HWND frame) {
  platform::dialogs::FileView* view = ViewOf(frame);
  const platform::dialogs::FolderEntry* entry = view ? view->Selected() : nullptr;
  return entry ? entry->name : std::string();
}

void TypeIntoNameField(HWND frame, std::string_view text) {
  HWND edit = GetDlgItem(frame, edt1);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  platform::testing::TypeText(text);
}

void OpenDialogTest::SetUp() {
  dialogs_test::HeadlessTest::SetUp();
  saved_folder_ = fs::current_path().string();
}

void OpenDialogTest::TearDown() {
  std::error_code ignored;
  fs::current_path(saved_folder_, ignored);
  dialogs_test::HeadlessTest::TearDown();
}

}  // namespace open_dialog_test
