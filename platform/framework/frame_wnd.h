// CFrameWnd: a top-level frame window created with the framework's default frame class.
#pragma once

#include "platform/framework/wnd.h"

// A top-level window with a caption, made with the framework's default class unless another is
// named. Frame objects are made with new: the object deletes itself once its window is gone.
class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  // Left and top CW_USEDEFAULT: the system chooses position and size.
  static const CRect rectDefault;
  // The default class: white background, arrow cursor, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
  // and the framework's window procedure.
  static LPCSTR DefaultClassName();

  CFrameWnd() = default;

  // `class_name` nullptr takes the default class; `parent` becomes the owner; menus are not
  // offered (`menu_name` is ignored).
  BOOL Create(LPCSTR class_name, LPCSTR window_name, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menu_name = nullptr,
              DWORD ex_style = 0, CCreateContext* context = nullptr);

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  void PostNcDestroy() override;

  DECLARE_MESSAGE_MAP()
};
