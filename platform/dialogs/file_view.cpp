#include "platform/dialogs/file_view.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/controls/control_state.h"
#include "platform/controls/notify.h"
#include "platform/controls/scroll_bar.h"
#include "platform/dialogs/file_view_thumbnail_layout.h"
#include "platform/dialogs/folder_lister.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

// Posted by the lister's worker when batches are waiting.
constexpr UINT kListedMessage = WM_USER + 0x300;
// Checks now and then that the folder shown still exists.
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchMs = 1000;

POINT PointOf(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

LRESULT CALLBACK FileViewProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new FileView(hwnd)));
  }
  FileView* view = FileViewOf(hwnd);
  if (!view) return DefWindowProcA(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, 0, 0);
    delete view;
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  return view->Handle(message, wparam, lparam);
}

}  // namespace

FileView* FileViewOf(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  char name[32];
  if (GetClassNameA(hwnd, name, sizeof(name)) == 0 || std::string_view(name) != kFileViewClassName) {
    return nullptr;
  }
  return reinterpret_cast<FileView*>(GetWindowLongPtrA(hwnd, 0));
}

bool RegisterFileViewClass() {
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = FileViewProc;
    wc.cbWndExtra = controls::kStateBytes;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kFileViewClassName;
    return RegisterClassExA(&wc) != 0 || GetClassInfoExA(nullptr, kFileViewClassName, &wc);
  }();
  return registered;
}

FileView::FileView(HWND hwnd) : hwnd_(hwnd), layout_(MakeFileViewLayout(kListViewCommand, *this)) {}

FileView::~FileView() = default;

HFONT FileView::Font() const { return controls::FontOrDefault(font_); }

int FileView::OpenFolder(const std::string& folder) {
  int error = 0;
  HWND hwnd = hwnd_;
  auto lister = FolderLister::Start(folder, [hwnd] { PostMessageA(hwnd, kListedMessage, 0, 0); }, &error);
  if (!lister) return error;
  lister_ = std::move(lister);  // the previous lister, if any, stops here
  folder_ = folder;
  model_.Clear();
  select_when_listed_.clear();
  gone_reported_ = false;
  scroll_ = 0;
  SetTimer(hwnd_, kWatchTimer, kWatchMs, nullptr);
  ItemsChanged();
  return 0;
}

void FileView::Refresh() {
  if (folder_.empty()) return;
  const FolderEntry* selected = Selected();
  const std::string keep = selected ? selected->name : std::string();
  const int keep_scroll = scroll_;
  if (OpenFolder(folder_) != 0) return;
  scroll_ = keep_scroll;
  if (!keep.empty()) select_when_listed_ = keep;
}

void FileView::TakeListedEntries() {
  if (!lister_) return;
  bool finished = false;
  auto batches = lister_->TakeBatches(&finished);
  for (auto& batch : batches) model_.AddSorted(std::move(batch));
  if (finished) lister_.reset();
  if (!batches.empty() || finished) ItemsChanged();
  if (!select_when_listed_.empty()) {
    const int item = model_.FindName(select_when_listed_);
    if (item >= 0 || finished) {
      select_when_listed_.clear();
      if (item >= 0) SelectByUser(item);
    }
  }
  if (finished) Notify(FVN_LISTED, -1);
}

void FileView::ItemsChanged() {
  layout_->ItemsChanged();
  Arrange();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void FileView::SetFilter(FilePatterns patterns) {
  const int before = model_.selection();
  model_.SetFilter(std::move(patterns));
  ItemsChanged();
  if (model_.selection() != before) Notify(FVN_SELCHANGED, model_.selection());
}

void FileView::SetShowHidden(bool show) {
  const int before = model_.selection();
  model_.SetShowHidden(show);
  ItemsChanged();
  if (model_.selection() != before) Notify(FVN_SELCHANGED, model_.selection());
}

const FolderEntry* FileView::Selected() const {
  return model_.selection() >= 0 ? &model_.At(model_.selection()) : nullptr;
}

void FileView::SelectName(std::string_view name) {
  const int item = model_.FindName(name);
  if (item >= 0) {
    SelectByUser(item);
  } else if (lister_) {
    select_when_listed_ = std::string(name);
  }
}

UINT FileView::ViewCommand() const { return layout_->Command(); }

bool FileView::SetViewCommand(UINT command) {
  if (command == layout_->Command()) return true;
  auto layout = MakeFileViewLayout(command, *this);
  if (!layout) return false;
  layout_ = std::move(layout);
  layout_->ItemsChanged();
  // The scroll position is settled before the layout hears which items it shows, so that the
  // thumbnail layout asks first for the pictures around the selection, not for those at the top.
  scroll_ = 0;
  FitItems();
  scroll_ = std::clamp(ScrollShowing(model_.selection()), 0, ScrollRange());
  Arrange();
  InvalidateRect(hwnd_, nullptr, FALSE);
  return true;
}

thumbnails::Thumbnailer& FileView::Thumbnails() {
  if (!thumbnailer_) thumbnailer_ = MakeViewThumbnailer(hwnd_);
  return *thumbnailer_;
}

void FileView::InvalidateItem(int item) {
  if (item < 0 || item >= model_.Count()) return;
  const RECT r = ItemClientRect(item);
  InvalidateRect(hwnd_, &r, FALSE);
}

void FileView::SelectByUser(int item) {
  if (item == model_.selection()) {
    if (item >= 0) ScrollIntoView(item);
    return;
  }
  if (!model_.Select(item)) return;
  if (item >= 0) ScrollIntoView(item);
  InvalidateRect(hwnd_, nullptr, FALSE);
  Notify(FVN_SELCHANGED, item);
}

void FileView::Notify(UINT code, int item) {
  HWND parent = GetParent(hwnd_);
  if (!parent || !(GetWindowLongA(hwnd_, GWL_STYLE) & WS_CHILD)) return;
  FileViewNotify note{};
  note.hdr.hwndFrom = hwnd_;
  note.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
  note.hdr.code = code;
  note.item = item;
  SendMessageA(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
}

void FileView::CheckFolderStillThere() {
  if (folder_.empty() || gone_reported_) return;
  struct stat st;
  if (stat(folder_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  gone_reported_ = true;
  Notify(FVN_FOLDERGONE, -1);
}

LRESULT FileView::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Arrange();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wparam);
      model_.ForgetTextWidths();
      Arrange();
      if (LOWORD(static_cast<DWORD_PTR>(lparam))) InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = message == WM_SETFOCUS;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      return OnButtonDown(PointOf(lparam), false);
    case WM_LBUTTONDBLCLK:
      return OnButtonDown(PointOf(lparam), true);
    case WM_MOUSEMOVE:
      return OnMouseMove(PointOf(lparam));
    case WM_LBUTTONUP:
      return OnButtonUp();
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lparam) != hwnd_ && scroll_pressed_) {
        scroll_pressed_ = 0;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSEWHEEL:
      return OnWheel(wparam);
    case WM_KEYDOWN:
      return OnKeyDown(wparam);
    case WM_CHAR:
      return OnChar(wparam);
    case WM_COMMAND:
      SetViewCommand(LOWORD(wparam));
      return 0;
    case WM_TIMER:
      if (wparam == kWatchTimer) {
        CheckFolderStillThere();
        return 0;
      }
      break;
    case kListedMessage:
      TakeListedEntries();
      return 0;
    default:
      break;
  }
  if (message >= WM_APP || message == WM_TIMER) {
    LRESULT result = 0;
    if (layout_->OnMessage(message, wparam, lparam, &result)) return result;
  }
  return DefWindowProcA(hwnd_, message, wparam, lparam);
}

}  // namespace platform::dialogs
