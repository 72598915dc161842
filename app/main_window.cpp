#include "app/main_window.h"

#include <cstring>

#include "app/conversion_notice.h"
#include "app/instructions.h"
#include "filedialog/my_file_dialog.h"

namespace {

// Posted to itself for each dropped file, so that the window paints and takes input between
// two conversions.
constexpr UINT kConvertNextDropped = WM_APP + 1;

}  // namespace

BEGIN_MESSAGE_MAP(CMainWindow, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_PAINT()
  ON_MESSAGE(WM_FILEDRAGOVER, OnFileDragOver)
  ON_MESSAGE(WM_FILEDRAGLEAVE, OnFileDragLeave)
  ON_MESSAGE(WM_DROPFILES, OnDropFiles)
  ON_MESSAGE(kConvertNextDropped, OnConvertNextDropped)
  ON_MESSAGE(WM_ENABLE, OnEnable)
END_MESSAGE_MAP()

CMainWindow::CMainWindow() {
  Create(nullptr, "main", WS_OVERLAPPEDWINDOW, rectDefault, nullptr, nullptr, 0, nullptr);
  m_banner = vellumark::kBannerText;
}

CMainWindow::~CMainWindow() = default;

int CMainWindow::OnCreate(LPCREATESTRUCTA) {
  // The frame class's own creation handling is left out: the window has no children to make.
  if (CWnd::Default() == -1) return -1;
  ::DragAcceptFiles(m_hWnd, TRUE);
  return 0;
}

void CMainWindow::OnPaint() {
  // The lines are drawn through a context for the whole client area, so every paint draws all of
  // them, whatever part needed it; the base handling then validates that part.
  CClientDC dc(this);
  RECT client{};
  GetClientRect(&client);
  if (m_dragHalf != vellumark::DropHalf::kNone) {
    vellumark::PaintDropHalves(dc, client, m_dragHalf);
    m_clearHalves = true;
    CWnd::OnPaint();
    return;
  }
  if (m_clearHalves) {
    // Only after a drag: the background erase of a repaint would also wipe the lines, which
    // are drawn before it, so the halves are painted over here.
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    m_clearHalves = false;
  }
  // The places are in 96-dpi pixels; the system font the lines are drawn in grows with the dpi.
  const int dpi = static_cast<int>(GetDpiForWindow(m_hWnd));
  const int left = MulDiv(vellumark::kInstructionLeft, dpi, 96);
  dc.TextOut(left, MulDiv(vellumark::kBannerTop, dpi, 96), m_banner, m_banner.GetLength());
  for (const vellumark::InstructionLine& line : vellumark::kInstructionLines) {
    dc.TextOut(left, MulDiv(line.top, dpi, 96), line.text, static_cast<int>(std::strlen(line.text)));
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

LRESULT CMainWindow::OnFileDragOver(WPARAM, LPARAM point) {
  RECT client{};
  GetClientRect(&client);
  const vellumark::DropHalf half = vellumark::DropHalfAt(client.right, CPoint(point));
  if (half != m_dragHalf) {
    m_dragHalf = half;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  return 0;
}

LRESULT CMainWindow::OnFileDragLeave(WPARAM, LPARAM) {
  if (m_dragHalf != vellumark::DropHalf::kNone) {
    m_dragHalf = vellumark::DropHalf::kNone;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  return 0;
}

LRESULT CMainWindow::OnDropFiles(WPARAM wparam, LPARAM) {
  auto drop = reinterpret_cast<HDROP>(wparam);
  POINT at{};
  ::DragQueryPoint(drop, &at);
  RECT client{};
  GetClientRect(&client);
  const int grayscale = vellumark::GrayscaleOf(vellumark::DropHalfAt(client.right, at));
  const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::string path(::DragQueryFileA(drop, i, nullptr, 0), '\0');
    ::DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    m_dropped.push_back({std::move(path), grayscale});
  }
  ::DragFinish(drop);
  PostConvertNextDropped();
  return 0;
}

void CMainWindow::PostConvertNextDropped() {
  if (m_dropped.empty() || m_conversionPosted) return;
  m_conversionPosted = ::PostMessageA(m_hWnd, kConvertNextDropped, 0, 0) != FALSE;
}

LRESULT CMainWindow::OnConvertNextDropped(WPARAM, LPARAM) {
  m_conversionPosted = false;
  if (m_dropped.empty()) return 0;
  if (!::IsWindowEnabled(m_hWnd)) {
    // A dialog of a click is up, and its loop handed us this message: the files wait for it to
    // close, so that their message boxes do not come over it.
    m_waitingForEnable = true;
    return 0;
  }
  const DroppedFile next = std::move(m_dropped.front());
  m_dropped.pop_front();
  // A failure or a damaged picture gets the message box a click would give; success is silent.
  vellumark::ConvertAndTell(m_hWnd, next.path.c_str(), next.grayscale);
  PostConvertNextDropped();
  return 0;
}

LRESULT CMainWindow::OnEnable(WPARAM enabled, LPARAM) {
  if (enabled && m_waitingForEnable) {
    m_waitingForEnable = false;
    PostConvertNextDropped();
  }
  return Default();
}
