// The video format dialog of WM_CAP_DLG_VIDEOFORMAT: a modal dialog that lists the driver's
// frame sizes with the current one selected; OK or a double click takes the selection.
#include <string>

#include "platform/capture/capture_window.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/window/user.h"

namespace platform::capture {
namespace {

// WM_COMMAND tells the controls apart by this number, so it must differ from IDOK and IDCANCEL.
constexpr int kSizeList = 100;

// Shared between RunFormatDialog, on whose stack it lives, and the dialog procedure, which reaches
// it through DWLP_USER. `sizes` is borrowed and must outlive the modal call; `chosen` stays -1
// until Choose stores a row.
struct DialogData {
  const std::vector<FrameSize>* sizes;
  FrameSize current;
  int chosen = -1;
};

// The rows are added in the order of `sizes` and the list box has no LBS_SORT, so the selected row
// number is also the index into `sizes`. Adding that style would return the wrong size.
void Choose(HWND dialog, DialogData* data) {
  const LRESULT selected = SendDlgItemMessageA(dialog, kSizeList, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return;  // nothing selected: OK does nothing
  data->chosen = static_cast<int>(selected);
  EndDialog(dialog, IDOK);
}

INT_PTR FormatDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG stores the pointer, so messages that arrive earlier must not use it.
  auto* data = reinterpret_cast<DialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      data = reinterpret_cast<DialogData*>(lparam);
      // Row 0 is selected when the current size is not in the list. With 320 x 240 and 640 x 480
      // listed and 640 x 480 in use, row 1 is.
      int current = 0;
      for (std::size_t i = 0; i < data->sizes->size(); ++i) {
        const FrameSize& s = (*data->sizes)[i];
        const std::string text = std::to_string(s.width) + " x " + std::to_string(s.height);
        SendDlgItemMessageA(dialog, kSizeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (s == data->current) current = static_cast<int>(i);
      }
      SendDlgItemMessageA(dialog, kSizeList, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
      SetFocus(GetDlgItem(dialog, kSizeList));
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      // The double click is only reported because the list box has LBS_NOTIFY.
      if (LOWORD(wparam) == IDOK || (LOWORD(wparam) == kSizeList && HIWORD(wparam) == LBN_DBLCLK)) {
        Choose(dialog, data);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

bool RunFormatDialog(HWND owner, const std::vector<FrameSize>& sizes, FrameSize current,
                     FrameSize* chosen) {
  using platform::dialogs::DialogTemplate;
  const DialogTemplate dialog{
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
      .title = "Video Format",
      .place = {0, 0, 160, 118},
      .items = {
          {.class_name = WC_STATICA, .text = "&Frame size:", .id = -1, .style = SS_LEFT,
           .place = {7, 7, 146, 8}},
          {.class_name = WC_LISTBOXA, .id = kSizeList,
           .style = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
           .place = {7, 18, 146, 72}},
          {.class_name = WC_BUTTONA, .text = "OK", .id = IDOK,
           .style = BS_DEFPUSHBUTTON | WS_TABSTOP, .place = {49, 97, 50, 14}},
          {.class_name = WC_BUTTONA, .text = "Cancel", .id = IDCANCEL,
           .style = BS_PUSHBUTTON | WS_TABSTOP, .place = {103, 97, 50, 14}},
      }};
  DialogData data{&sizes, current};
  const INT_PTR answer = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialog, owner,
                                                 FormatDialogProc, reinterpret_cast<LPARAM>(&data));
  // Cancelling, closing or failing to create the dialog gives an answer other than IDOK, and
  // `*chosen` is then left untouched.
  if (answer != IDOK || data.chosen < 0 || data.chosen >= static_cast<int>(sizes.size())) return false;
  *chosen = sizes[static_cast<std::size_t>(data.chosen)];
  return true;
}

}  // namespace platform::capture
