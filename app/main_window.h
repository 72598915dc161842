// CMainWindow: the program's one window. It shows the instruction lines and runs the two
// conversion commands, one per mouse button.
#pragma once

#include <deque>
#include <string>

#include "app/drop_halves.h"
#include "platform/api.h"
#include "platform/framework/framework.h"

// The main window: a frame window titled "main" that paints seven lines of instructions at fixed
// places. It also takes picture files dropped on it: a drop on its left half converts them to
// gray EPS, on its right half to colour EPS, one after another. It is made with new and deletes
// itself when its window is destroyed.
class CMainWindow : public CFrameWnd {
 public:
  // Creates the window (not yet shown), then stores the banner line.
  CMainWindow();
  ~CMainWindow() override;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  // Left button: a grayscale EPS of the picture chosen in the previewing open-file dialog.
  void OnLButtonDown(UINT flags, CPoint point);
  // Right button: a colour EPS.
  void OnRButtonDown(UINT flags, CPoint point);
  void OnPaint();
  // Files dragged over the window: it shows its two halves until the drag leaves or drops.
  LRESULT OnFileDragOver(WPARAM, LPARAM point);
  LRESULT OnFileDragLeave(WPARAM, LPARAM);
  // Dropped files join the queue of files to convert.
  LRESULT OnDropFiles(WPARAM drop, LPARAM);
  // Converts the first queued file, then posts itself again for the next.
  LRESULT OnConvertNextDropped(WPARAM, LPARAM);
  LRESULT OnEnable(WPARAM enabled, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  // One conversion command: the dialog, the conversion of the chosen file (gray when
  // `grayscale` is nonzero), then the click's default handling and a posted repaint.
  void RunConversionCommand(int grayscale);

  void PostConvertNextDropped();

  CString m_banner;

  // A file dropped on the window and how to convert it (gray when nonzero).
  struct DroppedFile {
    std::string path;
    int grayscale;
  };
  std::deque<DroppedFile> m_dropped;
  // A conversion message for the queue is posted and not yet handled.
  bool m_conversionPosted = false;
  // The queue waits for the window to be enabled again (a dialog or message box is up).
  bool m_waitingForEnable = false;
  // The half that files dragged over the window are over; kNone without a drag.
  vellumark::DropHalf m_dragHalf = vellumark::DropHalf::kNone;
  // The halves were drawn and the next paint must clear them before drawing the lines.
  bool m_clearHalves = false;
};
