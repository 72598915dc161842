// CFileDialog: the open-file common dialog (GetOpenFileNameA) as a dialog object. The object is
// attached to the dialog's own window (the hook's child dialog, control 0 of the frame window),
// so that its message map and its virtual hooks see WM_INITDIALOG, the common dialog's
// notifications (OnInitDone, OnFileNameChange, OnFolderChange) and anything posted to it.
//
// Order of events in DoModal: the own window's WM_INITDIALOG (OnInitDialog), then CDN_INITDONE
// (OnInitDone) and CDN_FOLDERCHANGE, both sent before the modal loop runs; messages posted in
// between are handled from the loop after them.
#pragma once

#include <string>

#include "platform/dialogs/open_file_name.h"
#include "platform/framework/dialog.h"

// An open-file dialog: m_ofn is the record GetOpenFileNameA runs with, filled by the
// constructor and adjustable before DoModal.
class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  // The platform's arguments in its order: open (TRUE) or save dialog, the extension added to
  // a typed name without one, the initial name, the flags (OFN_EXPLORER and OFN_ENABLEHOOK are
  // added), the filter text ("Description|*.a;*.b|...", bars between the pieces) and the
  // parent (none: the application's main window owns the dialog); then the size to put in
  // m_ofn.lStructSize (0: the full record).
  explicit CFileDialog(BOOL open_file_dialog, LPCSTR default_extension = nullptr,
                       LPCSTR file_name = nullptr, DWORD flags = OFN_HIDEREADONLY,
                       LPCSTR filter = nullptr, CWnd* parent = nullptr, DWORD size = 0);

  OPENFILENAMEA m_ofn;

  // IDOK with the chosen path in m_ofn.lpstrFile, IDCANCEL when the person cancelled or the
  // dialog failed. Only open dialogs are offered: a save dialog answers -1.
  INT_PTR DoModal() override;
  // While the dialog is up: the full path of what the name field holds, or the initial name
  // when the field is empty. Afterwards: the path chosen.
  CString GetPathName() const;

  BOOL OnInitDialog() override;
  // CDN_INITDONE: the dialog has finished setting itself up.
  virtual void OnInitDone();
  // CDN_SELCHANGE: the selection in the file view changed.
  virtual void OnFileNameChange();
  // CDN_FOLDERCHANGE: a new folder is shown.
  virtual void OnFolderChange();

 protected:
  // Routes CDN_INITDONE, CDN_SELCHANGE and CDN_FOLDERCHANGE to the hooks above.
  BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override;

  // The hook GetOpenFileNameA calls for the own window: binds it to the object (see
  // CDialog::BindScope); every later message has been through the object's map already.
  static UINT_PTR CALLBACK HookProc(HWND own, UINT message, WPARAM wparam, LPARAM lparam);

  BOOL m_bOpenFileDialog;

 private:
  std::string default_extension_;
  std::string filter_;  // NUL-separated, ending with an empty string
  char file_name_[4096]{};
};
