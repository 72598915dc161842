#include "app/main_window.h"

#include <cstring>

#include "app/conversion_notice.h"
#include "app/instructions.h"
#include "filedialog/my_file_dialog.h"

BEGIN_MESSAGE_MAP(CMainWindow, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CMainWindow::CMainWindow() {
  Create(nullptr, "main", WS_OVERLAPPEDWINDOW, rectDefault, nullptr, nullptr, 0, nullptr);
  m_banner = vellumark::kBannerText;
}

CMainWindow::~CMainWindow() = default;

int CMainWindow::OnCreate(LPCREATESTRUCTA) {
  // The frame class's own creation handling is left out: the window has no children to make.
  return CWnd::Default() == -1 ? -1 : 0;
}

void CMainWindow::OnPaint() {
  // The lines are drawn through a context for the whole client area, so every paint draws all of
  // them, whatever part needed it; the base handling then validates that part.
  CClientDC dc(this);
  dc.TextOut(vellumark::kInstructionLeft, vellumark::kBannerTop, m_banner, m_banner.GetLength());
  for (const vellumark::InstructionLine& line : vellumark::kInstructionLines) {
    dc.TextOut(vellumark::kInstructionLeft, line.top, line.text,
               static_cast<int>(std::strlen(line.text)));
  }
  CWnd::OnPaint();
}

void CMainWindow::OnLButtonDown(UINT, CPoint) { RunConversionCommand(1); }

void CMainWindow::OnRButtonDown(UINT, CPoint) { RunConversionCommand(0); }

void CMainWindow::RunConversionCommand(int grayscale) {
  const CString filter = CString(vellumark::kPictureFilter) + vellumark::kBitmapFilter;
  vellumark::MyFileDialog dialog(TRUE, nullptr, nullptr, vellumark::kOpenDialogFlags, filter,
                                nullptr);
  if (dialog.DoModal() == IDOK) {
    // The conversion runs here, on the window's thread, to its end; only a failure or a damaged
    // picture is worth a word to the person.
    vellumark::ConvertAndTell(m_hWnd, dialog.GetPathName(), grayscale);
  }
  Default();
  ::PostMessageA(m_hWnd, WM_PAINT, 0, 0);
}
