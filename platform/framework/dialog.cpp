#include "platform/framework/dialog.h"

#include "platform/framework/win_app.h"
#include "platform/framework/window_routing.h"
#include "platform/window/threads.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

thread_local CDialog* t_dialog_to_bind = nullptr;

}  // namespace

HWND CDialog::DefaultOwner() {
  CWinApp* app = AfxGetApp();
  if (!app || !app->m_pMainWnd) return nullptr;
  HWND main = app->m_pMainWnd->m_hWnd;
  if (!IsWindow(main) || GetWindowThreadProcessId(main, nullptr) != GetCurrentThreadId()) return nullptr;
  return main;
}

CDialog::BindScope::BindScope(CDialog* dialog) : previous_(t_dialog_to_bind) {
  t_dialog_to_bind = dialog;
}

CDialog::BindScope::~BindScope() { t_dialog_to_bind = previous_; }

CDialog::CDialog(const platform::dialogs::DialogTemplate* dialog_template, CWnd* parent)
    : m_lpDialogTemplate(dialog_template), m_pParentWnd(parent) {}

BOOL CDialog::InitModalIndirect(const platform::dialogs::DialogTemplate* dialog_template,
                                CWnd* parent) {
  m_lpDialogTemplate = dialog_template;
  m_pParentWnd = parent;
  return dialog_template ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
  if (!m_lpDialogTemplate || m_hWnd) return -1;
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : DefaultOwner();
  BindScope bind(this);
  return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), m_lpDialogTemplate, owner,
                                 &CDialog::DialogProc, 0);
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (CWnd::FromHandlePermanent(hwnd) || !t_dialog_to_bind) return FALSE;
  CDialog* dialog = t_dialog_to_bind;
  t_dialog_to_bind = nullptr;
  if (!dialog->SubclassWindow(hwnd)) return FALSE;
  // Bound on WM_INITDIALOG itself: this call is already below the object, so run it here.
  if (message == WM_INITDIALOG) {
    return platform::framework::WindowRouting::Dispatch(*dialog, hwnd, message, wparam, lparam);
  }
  return FALSE;
}
