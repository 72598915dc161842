// One run of the open-file dialog (GetOpenFileNameA): the frame window's dialog procedure and
// what it keeps while the dialog is up. The frame owns the navigation (Look in, Back, Up, typed
// folder paths, opening a folder in the view), the name field's rules and the hook's own window
// with its notifications; the file view (file_view.h) shows the folder.
//
// Start at OpenDialog::OnInitDialog, then OnCommand and OnViewNotify.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/create_dialog.h"
#include "platform/dialogs/file_patterns.h"
#include "platform/dialogs/open_file_name.h"
#include "platform/window/drop_files.h"

namespace platform::dialogs {

class FileView;
struct FileViewNotify;

// Commands of the frame's toolbar buttons.
constexpr int kBackCommand = 0xA0F1;
constexpr int kUpCommand = 0xA0F2;

class OpenDialog {
 public:
  explicit OpenDialog(OPENFILENAMEA& ofn);

  // The frame window's template for the flags and title of `ofn`.
  static DialogTemplate FrameTemplate(const OPENFILENAMEA& ofn);
  // The frame's dialog procedure; WM_INITDIALOG carries the OpenDialog.
  static INT_PTR CALLBACK FrameProc(HWND frame, UINT message, WPARAM wparam, LPARAM lparam);
  // The own window's dialog procedure: hands every message to the hook.
  static INT_PTR CALLBACK OwnWindowProc(HWND own, UINT message, WPARAM wparam, LPARAM lparam);

  // Keys that work anywhere in the dialog: Ctrl+H shows or hides hidden files, Alt+Up goes up
  // a level, Alt+Left back. True when `msg` was one of them.
  bool PreTranslate(const MSG& msg);

  // The path chosen (after IDOK).
  const std::string& result() const { return result_; }

 private:
  enum class History { Record, Forget };

  BOOL OnInitDialog(HWND frame);
  void OnCommand(int id, int code);
  // Files dropped on the dialog: the first is shown and selected (open_dialog_drop.cpp).
  void OnDropFiles(HDROP drop);
  LRESULT OnViewNotify(const FileViewNotify& note);
  // CDM_ messages: the answer, or nothing for a message that is not one of them.
  std::optional<LRESULT> OnDialogMessage(UINT message, WPARAM wparam, LPARAM lparam);

  void CreateOwnWindow();
  void SendHookNotify(UINT code);
  void FillFilters();
  void ApplyFilter();
  void FillLookIn();
  void UpdateToolbar();
  void StartFolder();
  // Shows `folder`; false, after a message box when `report` says so, when it cannot be read.
  bool Navigate(const std::string& folder, History history, bool report);
  void GoUp();
  void GoBack();
  void FolderGone();

  // Open (the button, Enter, a double click on a file).
  void OnOk();
  // What the name field names: its text made into a full path, with a name shown in the view
  // standing for its exact bytes.
  std::string NameFieldText() const;
  std::string PathOfName(const std::string& text) const;
  // Opens what `path` names: a folder is shown, a file accepted; a missing one is judged by
  // the flags (with a message box naming `shown` when it must exist). `from_field`: the path
  // came from the name field, which a folder opened from it leaves empty.
  void Open(const std::string& shown, const std::string& path, bool from_field);
  void Accept(const std::string& path);
  void ShowProblem(const std::string& subject, const std::string& problem);

  FileView* View() const;

  OPENFILENAMEA& ofn_;
  HWND frame_ = nullptr;
  HWND view_ = nullptr;
  HWND own_ = nullptr;
  std::vector<FilterChoice> filters_;
  std::string typed_patterns_;  // a pattern typed into the name field, in force until the
                                // type changes
  std::vector<std::string> back_;
  std::vector<std::string> look_in_;  // the folder of each Look in item
  // The name the view last put into the name field, as shown and as its bytes.
  std::string picked_display_;
  std::string picked_name_;
  std::string home_;
  std::string result_;
};

}  // namespace platform::dialogs
