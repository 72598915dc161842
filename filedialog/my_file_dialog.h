// MyFileDialog: the previewing open-file dialog. The platform's open-file dialog, enlarged to a
// share of the screen with its list box grown, a toolbar button that switches the file view
// between list and thumbnail view, and a "&Preview" check box with a square pane that shows the
// selected picture on every paint of the dialog.
//
// Start with the order of events: OnInitDialog lays the frame window out (LayoutDialog) and
// posts WM_USER+1; OnInitDone adds the controls and puts FrameWindowProc in front of the frame's
// procedure; OnDeferredInit (the posted message) places the frame and picks the view. After
// that, selection and folder changes post WM_PAINT to the frame, and FrameWindowProc runs
// PaintPreview before the frame's own painting.
#pragma once

#include "filedialog/preview_pane.h"
#include "platform/api.h"
#include "platform/framework/button.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/static_control.h"

namespace vellumark {

// Control identifiers and commands of the extension.
constexpr int kPreviewCheckId = 6001;
constexpr int kPreviewPaneId = 6003;
constexpr int kFileViewId = 1121;
constexpr UINT kAfterInitCommand = 40966;
constexpr UINT kDeferredInitMessage = WM_USER + 1;

// The dialog: a CFileDialog with the layout, the view toggle and the preview pane. One runs at a
// time (FrameWindowProc's previous procedure is process-wide); each run starts afresh in list
// view with the preview on.
class MyFileDialog : public CFileDialog {
  DECLARE_DYNAMIC(MyFileDialog)

 public:
  // The arguments of CFileDialog, passed on unchanged.
  explicit MyFileDialog(BOOL open_file_dialog, LPCSTR default_extension = nullptr,
                        LPCSTR file_name = nullptr,
                        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        LPCSTR filter = nullptr, CWnd* parent = nullptr);
  ~MyFileDialog() override;

  // The frame's share of the screen, in single precision: each product with them is truncated.
  float left_fraction = 0.04f;
  float top_fraction = 0.03f;
  float width_fraction = 0.9f;   // also the basis of the preview pane's side
  float height_fraction = 0.83f;
  int view_mode = 28715;          // the file view's command: 28715 list, 28717 thumbnails
  CStatic preview_area;           // the pane, control 6003
  CString current_path;           // the selection as last read
  CButton preview_check;          // "&Preview", control 6001
  RECT preview_rect{};            // the pane's creation rectangle, later its window rectangle
  RECT fit_rect{};                // the box the picture is fitted into, in pane coordinates
  BOOL preview_on = 1;
  BOOL selection_changed = 0;     // a selection or check-box change waits for its paint

  // The frame's replacement procedure calls these.
  void PaintPreview();
  int ToggleViewMode();
  void OnPreviewToggled();

  // Sends a view command to the file view; 1 when it got there.
  int ApplyViewMode(int command);

  // How the pane's last paints were made: decodes of the file, or the kept picture.
  const PreviewCache& preview_cache() const { return preview_cache_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override;
  void OnInitDone() override;
  void OnFileNameChange() override;
  void OnFolderChange() override;
  LRESULT OnDeferredInit(WPARAM wparam, LPARAM lparam);

  void LayoutDialog();
  void CreatePreviewControls();
  void AddViewButton();

  DECLARE_MESSAGE_MAP()

 private:
  // The frame window's rectangle in this window's client coordinates.
  RECT FrameInClientCoordinates(const CWnd& frame) const;
  // Asks the frame for a paint, which repaints the pane.
  void PostFramePaint() const;

  PreviewCache preview_cache_;
};

// The frame window's procedure before FrameWindowProc replaced it; written once per dialog run.
extern WNDPROC previous_frame_proc;

// The frame window's replacement procedure: every paint also paints the preview (first), and the
// view button's and the check box's commands go to the dialog instead of the frame.
LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace vellumark
