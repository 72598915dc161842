#include "filedialog/frame_controls.h"

#include <cstring>

#include "filedialog/view_button_picture.h"

namespace vellumark {
namespace {

HWND FindToolbar(HWND frame) {
  for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char class_name[255] = "";
    GetClassNameA(child, class_name, sizeof class_name);
    if (std::strcmp(class_name, "ToolbarWindow32") == 0) return child;
  }
  return nullptr;
}

}  // namespace

int SendViewCommand(HWND frame, int command) {
  if (frame == nullptr) return 0;
  HWND child = GetWindow(frame, GW_CHILD);
  for (int seen = 0; child != nullptr && seen < 50; ++seen, child = GetWindow(child, GW_HWNDNEXT)) {
    char class_name[100] = "";
    GetClassNameA(child, class_name, sizeof class_name);
    if (std::strstr(class_name, "SHELLDLL_DefView") != nullptr) {
      SendMessageA(child, WM_COMMAND, static_cast<WPARAM>(command), 0);
      return 1;
    }
  }
  return 0;
}

void AppendViewButton(HWND frame, HINSTANCE resources) {
  const HWND toolbar = FindToolbar(frame);
  if (toolbar == nullptr) return;
  const LRESULT buttons = SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
  TBADDBITMAP picture{resources, kViewButtonBitmap};
  SendMessageA(toolbar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&picture));
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  const int pictures = ImageList_GetImageCount(images);
  TBBUTTON button{};
  button.iBitmap = pictures - 1;
  button.idCommand = static_cast<int>(kViewButtonBitmap);
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = TBSTYLE_BUTTON;
  SendMessageA(toolbar, TB_INSERTBUTTONA, static_cast<WPARAM>(buttons),
               reinterpret_cast<LPARAM>(&button));
}

}  // namespace vellumark
