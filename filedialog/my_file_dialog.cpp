#include "filedialog/my_file_dialog.h"

#include "filedialog/dialog_geometry.h"
#include "filedialog/dialog_layout.h"
#include "filedialog/frame_controls.h"
#include "filedialog/preview_exclusion.h"
#include "filedialog/view_button_picture.h"

namespace vellumark {

IMPLEMENT_DYNAMIC(MyFileDialog, CFileDialog)

BEGIN_MESSAGE_MAP(MyFileDialog, CFileDialog)
  ON_MESSAGE(kDeferredInitMessage, OnDeferredInit)
END_MESSAGE_MAP()

MyFileDialog::MyFileDialog(BOOL open_file_dialog, LPCSTR default_extension, LPCSTR file_name,
                           DWORD flags, LPCSTR filter, CWnd* parent)
    : CFileDialog(open_file_dialog, default_extension, file_name, flags, filter, parent) {
  RegisterViewButtonPicture();
  m_ofn.hInstance = GetModuleHandleA(nullptr);
}

MyFileDialog::~MyFileDialog() = default;

BOOL MyFileDialog::OnInitDialog() {
  LayoutDialog();
  if (GetParent() == nullptr) return FALSE;
  CFileDialog::OnInitDialog();
  PostMessage(kDeferredInitMessage, 0, 0);
  return TRUE;
}

void MyFileDialog::LayoutDialog() {
  CWnd* frame = GetParent();
  if (frame == nullptr) return;
  LayOutDialogFrame(*frame, *this, width_fraction, height_fraction);
}

BOOL MyFileDialog::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  if (header != nullptr) {
    switch (header->code) {
      case CDN_INITDONE:
        OnInitDone();
        return TRUE;
      case CDN_SELCHANGE:
        OnFileNameChange();
        return TRUE;
      case CDN_FOLDERCHANGE:
        OnFolderChange();
        return TRUE;
      default:
        break;
    }
  }
  return CFileDialog::OnNotify(wparam, lparam, result);
}

void MyFileDialog::OnInitDone() {
  CWnd* frame = GetParent();
  if (frame == nullptr) return;
  CreatePreviewControls();
  AddViewButton();
  previous_frame_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongA(frame->m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameWindowProc)));
}

RECT MyFileDialog::FrameInClientCoordinates(const CWnd& frame) const {
  RECT rect;
  frame.GetWindowRect(&rect);
  ScreenToClient(&rect);
  return rect;
}

void MyFileDialog::CreatePreviewControls() {
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  CWnd* frame = GetParent();
  if (frame == nullptr) return;

  const RECT check_rect = CheckBoxRect(FrameInClientCoordinates(*frame), cx, cy,
                                       static_cast<int>(GetDpiForSystem()));
  preview_check.Create("&Preview", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                       check_rect, frame, kPreviewCheckId);
  preview_check.SendMessage(WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT)), TRUE);
  preview_check.SendMessage(BM_SETCHECK, static_cast<WPARAM>(preview_on));

  preview_rect = PreviewRect(FrameInClientCoordinates(*frame), width_fraction, cx, cy);
  preview_area.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, preview_rect, frame,
                      kPreviewPaneId);
}

void MyFileDialog::AddViewButton() {
  CWnd* frame = GetParent();
  if (frame == nullptr) return;
  AppendViewButton(frame->m_hWnd, GetModuleHandleA(nullptr));
}

LRESULT MyFileDialog::OnDeferredInit(WPARAM, LPARAM) {
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  CWnd* frame = GetParent();
  if (frame == nullptr) return 0;
  const POINT position = FramePosition(left_fraction, top_fraction, cx, cy);
  frame->SetWindowPos(&CWnd::wndTop, position.x, position.y, -1, -1, SWP_NOSIZE);
  ApplyViewMode(view_mode);
  frame->PostMessage(WM_COMMAND, kAfterInitCommand, 0);
  return 0;
}

int MyFileDialog::ApplyViewMode(int command) {
  CWnd* frame = GetParent();
  if (frame == nullptr) return 0;
  return SendViewCommand(frame->m_hWnd, command);
}

int MyFileDialog::ToggleViewMode() {
  view_mode = view_mode == kListViewCommand ? kThumbnailViewCommand : kListViewCommand;
  CWnd* frame = GetParent();
  HWND file_view = frame != nullptr ? ::GetDlgItem(frame->m_hWnd, kFileViewId) : nullptr;
  if (file_view == nullptr) return 0;
  SendMessageA(file_view, WM_COMMAND, static_cast<WPARAM>(view_mode), 0);
  return 1;
}

void MyFileDialog::OnPreviewToggled() {
  preview_on = preview_check.SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
  selection_changed = 1;
  PostFramePaint();
}

void MyFileDialog::OnFileNameChange() {
  current_path.Empty();
  if (selection_changed == 0) current_path = GetPathName();
  selection_changed = 1;
  PostFramePaint();
}

void MyFileDialog::OnFolderChange() {
  selection_changed = 0;
  PostFramePaint();
}

void MyFileDialog::PostFramePaint() const {
  if (CWnd* frame = GetParent()) frame->PostMessage(WM_PAINT, 0, 0);
}

void MyFileDialog::PaintPreview() {
  CWnd* frame = GetParent();
  HWND pane = frame != nullptr ? ::GetDlgItem(frame->m_hWnd, kPreviewPaneId) : nullptr;
  if (pane == nullptr) return;

  ::GetWindowRect(pane, &preview_rect);
  fit_rect = RECT{0, 0, preview_rect.right - preview_rect.left,
                  preview_rect.bottom - preview_rect.top};
  // The empty frame goes first on every paint, wiping whatever picture was there.
  HDC dc = ::GetDC(pane);
  DrawEmptyPane(dc, fit_rect);
  ::ReleaseDC(pane, dc);

  if (preview_on == 0) return;
  selection_changed = 0;
  current_path = GetPathName();
  if (current_path.GetLength() < 3) return;
  if (IsExcludedFromPreview(current_path)) return;

  dc = ::GetDC(pane);
  preview_cache_.Draw(current_path, dc, fit_rect);
  ::ReleaseDC(pane, dc);
}

}  // namespace vellumark
