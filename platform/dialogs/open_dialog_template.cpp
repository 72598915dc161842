// The open-file dialog's frame window: its controls in the order the dialog is walked, with
// the platform's identifiers, placed in pixels.
#include "platform/controls/controls.h"
#include "platform/dialogs/file_view.h"
#include "platform/dialogs/open_dialog.h"

namespace platform::dialogs {
namespace {

constexpr int kClientWidth = 540;
constexpr int kListTop = 38;
constexpr int kListHeight = 204;

}  // namespace

DialogTemplate OpenDialog::FrameTemplate(const OPENFILENAMEA& ofn) {
  const bool read_only_box = !(ofn.Flags & OFN_HIDEREADONLY);
  DialogTemplate frame;
  frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  frame.title = ofn.lpstrTitle ? ofn.lpstrTitle : "Open";
  frame.units = TemplateUnits::Pixels;
  frame.place = {0, 0, kClientWidth, read_only_box ? 338 : 316};
  const int list_bottom = kListTop + kListHeight;
  frame.items = {
      {.class_name = WC_STATICA, .text = "Look &in:", .id = stc4, .style = SS_LEFT | WS_GROUP,
       .place = {8, 12, 64, 16}},
      {.class_name = WC_COMBOBOXA, .id = cmb2, .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
       .place = {76, 8, 300, 300}},
      // Room for Back, Up and two added buttons. No wider: on a 640 × 480 screen the previewing
      // dialog's check box starts 80 pixels to the right of the toolbar's left edge.
      {.class_name = TOOLBARCLASSNAMEA, .id = ctl1,
       .style = CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_FLAT, .place = {384, 7, 80, 24}},
      {.class_name = WC_LISTBOXA, .id = lst1, .style = LBS_NOTIFY | WS_VSCROLL | WS_BORDER,
       .place = {8, kListTop, kClientWidth - 16, kListHeight}, .hidden = true},
      {.class_name = kFileViewClassName, .id = lst2, .style = WS_TABSTOP,
       .place = {8, kListTop, kClientWidth - 16, kListHeight}, .ex_style = WS_EX_CLIENTEDGE},
      {.class_name = WC_STATICA, .text = "File &name:", .id = stc3, .style = SS_LEFT | WS_GROUP,
       .place = {8, list_bottom + 14, 84, 16}},
      {.class_name = WC_EDITA, .id = edt1, .style = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
       .place = {96, list_bottom + 10, 320, 22}},
      {.class_name = WC_STATICA, .text = "Files of &type:", .id = stc2, .style = SS_LEFT | WS_GROUP,
       .place = {8, list_bottom + 44, 84, 16}},
      {.class_name = WC_COMBOBOXA, .id = cmb1, .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
       .place = {96, list_bottom + 40, 320, 200}},
      {.class_name = WC_BUTTONA, .text = "Open as &read-only", .id = chx1,
       .style = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, .place = {96, list_bottom + 70, 200, 18},
       .hidden = !read_only_box},
      {.class_name = WC_BUTTONA, .text = "&Open", .id = IDOK,
       .style = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, .place = {428, list_bottom + 9, 104, 24}},
      {.class_name = WC_BUTTONA, .text = "Cancel", .id = IDCANCEL, .style = WS_TABSTOP,
       .place = {428, list_bottom + 39, 104, 24}},
  };
  return frame;
}

}  // namespace platform::dialogs
