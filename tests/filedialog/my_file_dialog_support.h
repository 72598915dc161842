// Running the previewing open-file dialog in tests: the dialog with a script of steps run inside
// its modal loop, where its controls are, and what its preview pane should show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filedialog/my_file_dialog.h"
#include "open_dialog_support.h"

namespace vellumark::dialog_test {

// The flags the application passes: OFN_HIDEREADONLY, OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST.
constexpr DWORD kFlags = 0x1804;
// A filter that shows every file, so that the tests can pick any name.
constexpr const char* kAllFiles = "All files (*)|*|";

// The dialog over `folder`, with a script of steps run from a timer of its own window once it
// is extended, and a record of the view commands that reach the file view from then on.
class ScriptedDialog : public MyFileDialog {
 public:
  ScriptedDialog(open_dialog_test::Script& script, const std::string& folder);

  std::vector<WPARAM> view_commands;

 protected:
  void OnInitDone() override;
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  static LRESULT CALLBACK ViewProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  open_dialog_test::Script& script_;
  std::string folder_;
  WNDPROC view_proc_ = nullptr;
};

RECT WindowRectOf(HWND hwnd);
// Control `id` of the frame, in the frame's (and the dialog's) client coordinates.
RECT InFrame(HWND frame, int id);
std::string Describe(const RECT& r);

// The middle of the toolbar's last button, on the screen.
POINT ViewButtonPoint(HWND frame);
// A point on the "&Preview" check box near its box (its right end lies past the client area).
POINT CheckBoxPoint(HWND frame);

// Every standard control lies on the frame's client area, clear of the pane and the check box,
// and the view button is whole on its toolbar (gtest expectations, `screen` names the case).
void ExpectControlsUsable(HWND frame, const std::string& screen);

// What a pane of width × height should show: the empty pane, with the picture in `path` drawn
// over it by the renderer afresh when `path` is given. BGRX values, rows from the top.
std::vector<std::uint32_t> ExpectedPane(const char* path, int width, int height);
// Where the pane's pixels, as `pixels` holds them, first differ from the expected ones; "" when
// they do not.
std::string PaneDifference(const std::vector<std::uint32_t>& pixels, int width, int height,
                           const char* path);
// The same for the pane as the frame's surface holds it.
std::string PaneDifference(HWND frame, const char* path);

}  // namespace vellumark::dialog_test
