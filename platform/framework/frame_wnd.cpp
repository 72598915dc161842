#include "platform/framework/frame_wnd.h"

#include "platform/framework/window_routing.h"
#include "platform/gdi/gdi.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

LPCSTR CFrameWnd::DefaultClassName() {
  static constexpr const char* kName = "FrameworkFrame";
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &platform::framework::WindowRouting::WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kName;
    return RegisterClassExA(&wc) != 0;
  }();
  return registered ? kName : nullptr;
}

BOOL CFrameWnd::Create(LPCSTR class_name, LPCSTR window_name, DWORD style, const RECT& rect,
                       CWnd* parent, LPCSTR, DWORD ex_style, CCreateContext*) {
  // The default rectangle lets the system choose; its width and height are not differences.
  const bool system_chooses = rect.left == CW_USEDEFAULT;
  const int x = system_chooses ? CW_USEDEFAULT : rect.left;
  const int y = system_chooses ? CW_USEDEFAULT : rect.top;
  const int width = system_chooses ? CW_USEDEFAULT : rect.right - rect.left;
  const int height = system_chooses ? CW_USEDEFAULT : rect.bottom - rect.top;
  return CreateEx(ex_style, class_name, window_name, style, x, y, width, height,
                  parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) cs.lpszClass = DefaultClassName();
  return cs.lpszClass != nullptr;
}

void CFrameWnd::PostNcDestroy() { delete this; }
