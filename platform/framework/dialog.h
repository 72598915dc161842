// CDialog: a dialog window object run from a template written in code.
#pragma once

#include "platform/dialogs/dialogs.h"
#include "platform/framework/wnd.h"

// A dialog: DoModal runs the template's dialog modally with the object bound to it, so that the
// message map sees its messages first; OnInitDialog runs on WM_INITDIALOG, OnOK and OnCancel on
// IDOK and IDCANCEL (Enter and Escape), and EndDialog ends the run.
class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  // The template must outlive the object's DoModal calls.
  explicit CDialog(const platform::dialogs::DialogTemplate* dialog_template, CWnd* parent = nullptr);

  BOOL InitModalIndirect(const platform::dialogs::DialogTemplate* dialog_template,
                         CWnd* parent = nullptr);
  // The value given to EndDialog, or -1 when the dialog could not be created. Without a parent
  // the application's main window is the owner.
  virtual INT_PTR DoModal();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

 protected:
  // For dialogs whose window another part of the layer creates (a common dialog's own window):
  // while a scope is alive, the first message that CDialog::DialogProc sees on this thread from
  // an unbound dialog binds that dialog to `dialog`.
  class BindScope {
   public:
    explicit BindScope(CDialog* dialog);
    ~BindScope();
    BindScope(const BindScope&) = delete;
    BindScope& operator=(const BindScope&) = delete;

   private:
    CDialog* previous_;
  };
  // The dialog procedure of framework dialogs: binds (see BindScope); everything else has
  // already been through the object's message map, so it answers FALSE.
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  LRESULT HandleInitDialog(WPARAM wparam, LPARAM lparam);
  // The owner of a dialog without a parent: the application's main window, when it lives on
  // this thread; else none.
  static HWND DefaultOwner();

  const platform::dialogs::DialogTemplate* m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;

  DECLARE_MESSAGE_MAP()
};
