// The dialog frame window's replacement procedure. It finds its dialog through the frame's
// child with control identifier 0 (the dialog's own window) on every message, so a frame whose
// dialog is gone, or is not a MyFileDialog, simply gets its old procedure.
#include "filedialog/my_file_dialog.h"
#include "filedialog/view_button_picture.h"

namespace vellumark {

WNDPROC previous_frame_proc = nullptr;

namespace {

MyFileDialog* DialogOfFrame(HWND frame) {
  CWnd* own = CWnd::FromHandlePermanent(::GetDlgItem(frame, 0));
  if (own == nullptr || !own->IsKindOf(RUNTIME_CLASS(MyFileDialog))) return nullptr;
  return static_cast<MyFileDialog*>(own);
}

}  // namespace

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (MyFileDialog* dialog = DialogOfFrame(hwnd)) {
    if (message == WM_PAINT) {
      // The pane first, then the frame's own painting. A background erase still pending from
      // an InvalidateRect would come with that painting and wipe the pane, since the frame's
      // drawing is not clipped around its children, so it is done now, before the pane.
      ::GetUpdateRect(hwnd, nullptr, TRUE);
      dialog->PaintPreview();
    } else if (message == WM_COMMAND) {
      // Whatever notification code the high word carries.
      switch (LOWORD(wparam)) {
        case kViewButtonBitmap:
          dialog->ToggleViewMode();
          return 0;
        case kPreviewCheckId:
          dialog->OnPreviewToggled();
          return 0;
        default:
          break;
      }
    }
  }
  return CallWindowProcA(previous_frame_proc, hwnd, message, wparam, lparam);
}

}  // namespace vellumark
