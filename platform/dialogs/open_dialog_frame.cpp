// The open-file dialog's frame window: setting it up (toolbar, filters, the file view's place,
// the hook's own window), its commands, the view's notifications and the CDM_ messages.
#include <cstring>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/file_view.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/typed_path.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

// The file view always covers the hidden list box, wherever anyone moves or sizes it: the list
// box is subclassed so that each change of its place moves the view along.
LRESULT CALLBACK ListBoxFollowedByView(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  static const WNDPROC list_box_proc = [] {
    WNDCLASSEXA wc{};
    GetClassInfoExA(nullptr, WC_LISTBOXA, &wc);
    return wc.lpfnWndProc;
  }();
  const LRESULT result = CallWindowProcA(list_box_proc, list, message, wparam, lparam);
  if (message == WM_WINDOWPOSCHANGED) {
    HWND frame = GetParent(list);
    HWND view = GetDlgItem(frame, lst2);
    RECT r;
    if (view && GetWindowRect(list, &r)) {
      MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
      MoveWindow(view, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
  }
  return result;
}

void SetUpToolbar(HWND toolbar) {
  const TBADDBITMAP history{HINST_COMMCTRL, IDB_HIST_SMALL_COLOR};
  const LRESULT history_first = SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&history));
  const TBADDBITMAP views{HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR};
  const LRESULT views_first = SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&views));
  TBBUTTON buttons[2]{};
  buttons[0].iBitmap = static_cast<int>(history_first) + HIST_BACK;
  buttons[0].idCommand = kBackCommand;
  buttons[0].fsStyle = TBSTYLE_BUTTON;
  buttons[1].iBitmap = static_cast<int>(views_first) + VIEW_PARENTFOLDER;
  buttons[1].idCommand = kUpCommand;
  buttons[1].fsState = TBSTATE_ENABLED;
  buttons[1].fsStyle = TBSTYLE_BUTTON;
  SendMessageA(toolbar, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(buttons));
}

// Copies `text` into a caller's buffer for the CDM_ messages; answers the size it needs.
LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (out && size > 0) {
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  return static_cast<LRESULT>(text.size() + 1);
}

std::string WindowText(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

OpenDialog::OpenDialog(OPENFILENAMEA& ofn) : ofn_(ofn), home_(HomeFolder()) {}

FileView* OpenDialog::View() const { return FileViewOf(view_); }

INT_PTR CALLBACK OpenDialog::FrameProc(HWND frame, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) return reinterpret_cast<OpenDialog*>(lparam)->OnInitDialog(frame);
  auto* self = reinterpret_cast<OpenDialog*>(GetWindowLongA(frame, DWLP_USER));
  if (!self || !self->frame_) return FALSE;
  switch (message) {
    case WM_COMMAND:
      self->OnCommand(LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_DROPFILES:
      self->OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (!header || header->hwndFrom != self->view_) return FALSE;
      SetWindowLongA(frame, DWLP_MSGRESULT,
                     self->OnViewNotify(*reinterpret_cast<const FileViewNotify*>(lparam)));
      return TRUE;
    }
    default:
      if (const std::optional<LRESULT> answer = self->OnDialogMessage(message, wparam, lparam)) {
        SetWindowLongA(frame, DWLP_MSGRESULT, *answer);
        return TRUE;
      }
      return FALSE;
  }
}

INT_PTR CALLBACK OpenDialog::OwnWindowProc(HWND own, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<OpenDialog*>(GetWindowLongA(GetParent(own), DWLP_USER));
  if (!self || !self->ofn_.lpfnHook) return FALSE;
  return static_cast<INT_PTR>(self->ofn_.lpfnHook(own, message, wparam, lparam));
}

BOOL OpenDialog::OnInitDialog(HWND frame) {
  frame_ = frame;
  SetWindowLongA(frame, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  view_ = GetDlgItem(frame, lst2);
  HWND list = GetDlgItem(frame, lst1);
  SetWindowLongA(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ListBoxFollowedByView));
  SetUpToolbar(GetDlgItem(frame, ctl1));
  DragAcceptFiles(frame, TRUE);
  if (ofn_.Flags & OFN_READONLY) SendDlgItemMessageA(frame, chx1, BM_SETCHECK, BST_CHECKED, 0);

  // The initial name goes into the name field; a pattern there filters the view instead.
  const std::string initial(ofn_.lpstrFile, strnlen(ofn_.lpstrFile, ofn_.nMaxFile));
  if (HasWildcard(initial) && initial.find('/') == std::string::npos) {
    typed_patterns_ = initial;
  }
  SetDlgItemTextA(frame, edt1, initial.c_str());
  FillFilters();
  StartFolder();
  CreateOwnWindow();

  // The person starts typing in the name field.
  HWND edit = GetDlgItem(frame, edt1);
  if (auto state = StateOf(frame)) state->saved_focus = edit;
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendHookNotify(CDN_INITDONE);
  SendHookNotify(CDN_FOLDERCHANGE);
  return FALSE;
}

void OpenDialog::CreateOwnWindow() {
  if (!(ofn_.Flags & OFN_ENABLEHOOK) || !ofn_.lpfnHook) return;
  DialogTemplate own;
  own.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_3DLOOK;
  own.units = TemplateUnits::Pixels;
  own.place = {0, 0, 0, 0};
  own_ = CreateDialogIndirectParamA(ofn_.hInstance, &own, frame_, &OpenDialog::OwnWindowProc,
                                    reinterpret_cast<LPARAM>(&ofn_));
}

void OpenDialog::SendHookNotify(UINT code) {
  if (!own_ || !IsWindow(own_)) return;
  OFNOTIFYA note{};
  note.hdr.hwndFrom = frame_;
  note.hdr.idFrom = 0;
  note.hdr.code = code;
  note.lpOFN = &ofn_;
  SendMessageA(own_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
}

void OpenDialog::FillFilters() {
  filters_ = ParseFilterText(ofn_.lpstrFilter);
  HWND combo = GetDlgItem(frame_, cmb1);
  for (const FilterChoice& choice : filters_) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.description.c_str()));
  }
  if (!filters_.empty()) {
    const DWORD index = ofn_.nFilterIndex >= 1 && ofn_.nFilterIndex <= filters_.size() ? ofn_.nFilterIndex : 1;
    SendMessageA(combo, CB_SETCURSEL, index - 1, 0);
  }
  ApplyFilter();
}

void OpenDialog::ApplyFilter() {
  FileView* view = View();
  if (!view) return;
  if (!typed_patterns_.empty()) {
    view->SetFilter(FilePatterns(typed_patterns_));
    return;
  }
  const LRESULT chosen = SendDlgItemMessageA(frame_, cmb1, CB_GETCURSEL, 0, 0);
  const bool known = chosen >= 0 && static_cast<std::size_t>(chosen) < filters_.size();
  view->SetFilter(known ? FilePatterns(filters_[static_cast<std::size_t>(chosen)].patterns) : FilePatterns());
}

void OpenDialog::OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
      OnOk();
      return;
    case IDCANCEL:
      EndDialog(frame_, IDCANCEL);
      return;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        typed_patterns_.clear();
        ApplyFilter();
      }
      return;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        const LRESULT chosen = SendDlgItemMessageA(frame_, cmb2, CB_GETCURSEL, 0, 0);
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < look_in_.size() &&
            !Navigate(look_in_[static_cast<std::size_t>(chosen)], History::Record, true)) {
          FillLookIn();  // back to the folder still shown
        }
      }
      return;
    case kBackCommand:
      GoBack();
      return;
    case kUpCommand:
      GoUp();
      return;
    case static_cast<int>(kListViewCommand):
    case static_cast<int>(kThumbnailViewCommand):
      SendMessageA(view_, WM_COMMAND, static_cast<WPARAM>(id), 0);
      return;
    default:
      return;  // commands the dialog does not know change nothing
  }
}

LRESULT OpenDialog::OnViewNotify(const FileViewNotify& note) {
  FileView* view = View();
  if (!view) return 0;
  switch (note.hdr.code) {
    case FVN_SELCHANGED:
      if (const FolderEntry* entry = view->Selected(); entry && entry->kind != EntryKind::Folder) {
        picked_display_ = entry->display;
        picked_name_ = entry->name;
        SetDlgItemTextA(frame_, edt1, entry->display.c_str());
      }
      SendHookNotify(CDN_SELCHANGE);
      return 0;
    case FVN_ACTIVATE:
      if (note.item >= 0 && note.item < view->Model().Count()) {
        const FolderEntry& entry = view->Model().At(note.item);
        Open(entry.display, JoinPath(view->Folder(), entry.name), false);
      }
      return 0;
    case FVN_GOUP:
      GoUp();
      return 0;
    case FVN_FOLDERGONE:
      FolderGone();
      return 0;
    default:
      return 0;
  }
}

std::optional<LRESULT> OpenDialog::OnDialogMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case CDM_GETSPEC:
      return CopyOut(NameFieldText(), wparam, lparam);
    case CDM_GETFILEPATH: {
      const std::string text = NameFieldText();
      if (text.empty()) return -1;
      return CopyOut(PathOfName(text), wparam, lparam);
    }
    case CDM_GETFOLDERPATH: {
      FileView* view = View();
      return view ? CopyOut(view->Folder(), wparam, lparam) : -1;
    }
    default:
      return std::nullopt;
  }
}

std::string OpenDialog::NameFieldText() const { return WindowText(GetDlgItem(frame_, edt1)); }

bool OpenDialog::PreTranslate(const MSG& msg) {
  if (!frame_ || (msg.hwnd != frame_ && !IsChild(frame_, msg.hwnd))) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  if (msg.message == WM_KEYDOWN && msg.wParam == 'H' && control && !alt) {
    if (FileView* view = View()) view->SetShowHidden(!view->ShowsHidden());
    return true;
  }
  if (msg.message == WM_SYSKEYDOWN && (msg.wParam == VK_UP || msg.wParam == VK_LEFT)) {
    if (msg.wParam == VK_UP) {
      GoUp();
    } else {
      GoBack();
    }
    return true;
  }
  return false;
}

}  // namespace platform::dialogs
