#include "platform/framework/file_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/win_app.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL open_file_dialog, LPCSTR default_extension, LPCSTR file_name,
                         DWORD flags, LPCSTR filter, CWnd* parent, DWORD size)
    : m_ofn{}, m_bOpenFileDialog(open_file_dialog) {
  m_pParentWnd = parent;
  m_ofn.lStructSize = size ? size : static_cast<DWORD>(sizeof(OPENFILENAMEA));
  m_ofn.hInstance = AfxGetApp() ? AfxGetApp()->m_hInstance : GetModuleHandleA(nullptr);
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
  m_ofn.lpfnHook = &CFileDialog::HookProc;
  if (file_name) {
    const std::size_t n = std::min(std::strlen(file_name), sizeof(file_name_) - 1);
    std::memcpy(file_name_, file_name, n);
  }
  m_ofn.lpstrFile = file_name_;
  m_ofn.nMaxFile = sizeof(file_name_);
  if (default_extension) {
    default_extension_ = default_extension;
    m_ofn.lpstrDefExt = default_extension_.c_str();
  }
  if (filter) {
    // "A|*.a|B|*.b|" becomes "A\0*.a\0B\0*.b\0\0".
    filter_ = filter;
    std::replace(filter_.begin(), filter_.end(), '|', '\0');
    if (filter_.empty() || filter_.back() != '\0') filter_ += '\0';
    filter_ += '\0';
    m_ofn.lpstrFilter = filter_.c_str();
    m_ofn.nFilterIndex = 1;
  }
}

INT_PTR CFileDialog::DoModal() {
  if (m_hWnd || !m_bOpenFileDialog) return -1;
  m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : DefaultOwner();
  BindScope bind(this);
  return GetOpenFileNameA(&m_ofn) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
  if (m_hWnd && (m_ofn.Flags & OFN_EXPLORER)) {
    HWND frame = ::GetParent(m_hWnd);
    std::string buffer(4096, '\0');
    LRESULT needed = ::SendMessageA(frame, CDM_GETFILEPATH, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    if (needed > static_cast<LRESULT>(buffer.size())) {
      buffer.assign(static_cast<std::size_t>(needed), '\0');
      needed = ::SendMessageA(frame, CDM_GETFILEPATH, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    }
    if (needed > 0 && needed <= static_cast<LRESULT>(buffer.size())) {
      buffer.resize(static_cast<std::size_t>(needed) - 1);
      return CString(std::move(buffer));
    }
  }
  return CString(m_ofn.lpstrFile);
}

BOOL CFileDialog::OnInitDialog() { return CDialog::OnInitDialog(); }
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}

BOOL CFileDialog::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) {
  const auto* note = reinterpret_cast<const OFNOTIFYA*>(lparam);
  if (note) {
    switch (note->hdr.code) {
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
  return CDialog::OnNotify(wparam, lparam, result);
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND own, UINT message, WPARAM wparam, LPARAM lparam) {
  return static_cast<UINT_PTR>(DialogProc(own, message, wparam, lparam));
}
