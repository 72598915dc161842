// The file view: the control of class "SHELLDLL_DefView" that shows one folder in the open-file
// dialog. It reads the folder off the user-interface thread (folder_lister.h), keeps the items
// in a model (file_view_model.h) and arranges and paints them through a layout
// (file_view_layout.h): list view for the command 28715, thumbnails for 28717. The view scrolls,
// selects with the mouse and the keyboard (arrows, Home/End, Page Up/Down, typing ahead) and
// notifies its parent with WM_NOTIFY (FileViewNotify below); the parent decides what opening
// an item means.
//
// Start at FileView::OpenFolder and FileView::Handle.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/dialogs/file_view_layout.h"
#include "platform/dialogs/file_view_model.h"
#include "platform/types.h"
#include "platform/window/messages.h"

namespace platform::dialogs {

class FolderLister;

inline constexpr const char* kFileViewClassName = "SHELLDLL_DefView";

// View commands, sent as WM_COMMAND with the command in wParam's low word.
constexpr UINT kListViewCommand = 28715;
constexpr UINT kThumbnailViewCommand = 28717;

// Notification codes the view sends its parent (WM_NOTIFY with a FileViewNotify). They lie
// outside the ranges of the platform's common controls and common dialogs.
constexpr UINT FVN_SELCHANGED = static_cast<UINT>(-1800);  // the selection changed
constexpr UINT FVN_ACTIVATE = static_cast<UINT>(-1801);    // an item was double-clicked
constexpr UINT FVN_GOUP = static_cast<UINT>(-1802);        // Backspace: up one level
constexpr UINT FVN_FOLDERGONE = static_cast<UINT>(-1803);  // the folder shown was removed
constexpr UINT FVN_LISTED = static_cast<UINT>(-1804);      // the folder has been read to its end

struct FileViewNotify {
  NMHDR hdr;
  int item;  // the item concerned, or -1
};

// One file view's state, kept with its window.
class FileView final : public FileViewHost {
 public:
  explicit FileView(HWND hwnd);
  ~FileView() override;
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // FileViewHost.
  HWND Window() const override { return hwnd_; }
  const FileViewModel& Model() const override { return model_; }
  const std::string& Folder() const override { return folder_; }
  HFONT Font() const override;
  void InvalidateItem(int item) override;
  thumbnails::Thumbnailer& Thumbnails() override;

  // Starts showing `folder` (absolute): 0, or the errno value that says why it cannot be read,
  // in which case the view stays as it was. The items arrive while the dialog runs.
  int OpenFolder(const std::string& folder);
  // Reads the folder shown again, keeping the selection where the entry is still there.
  void Refresh();
  bool Listing() const { return lister_ != nullptr; }

  void SetFilter(FilePatterns patterns);
  void SetShowHidden(bool show);
  bool ShowsHidden() const { return model_.show_hidden(); }

  // The selected entry, or nullptr.
  const FolderEntry* Selected() const;
  // Selects the entry named `name` (bytes) as soon as it is shown (at once, or when the
  // listing brings it), scrolled into view, with FVN_SELCHANGED.
  void SelectName(std::string_view name);

  UINT ViewCommand() const;
  const FileViewLayout& Layout() const { return *layout_; }
  // Switches the layout; false for a command that names none. The selection stays and is
  // scrolled into view.
  bool SetViewCommand(UINT command);

  // Where item `item` lies, in client coordinates (it may be scrolled out of sight).
  RECT ItemClientRect(int item) const;
  void ScrollIntoView(int item);

  // The window procedure's work.
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  // Input (file_view_input.cpp).
  LRESULT OnButtonDown(POINT p, bool double_click);
  LRESULT OnMouseMove(POINT p);
  LRESULT OnButtonUp();
  LRESULT OnWheel(WPARAM wparam);
  LRESULT OnKeyDown(WPARAM key);
  LRESULT OnChar(WPARAM code);
  bool PressScrollBar(POINT p);

  void TakeListedEntries();
  void ItemsChanged();
  // Lays the items out for the client size, with a scroll bar when they do not fit, and tells
  // the layout which items are visible.
  void Arrange();
  // Arrange without telling the layout, while the scroll position is still to be chosen.
  void FitItems();
  // The scroll position nearest the current one that shows item `item` whole.
  int ScrollShowing(int item) const;
  RECT Viewport() const;
  RECT ScrollBarRect() const;
  int ScrollRange() const;
  void ScrollTo(int position);
  int ItemAtClient(POINT client) const;
  void SelectByUser(int item);
  void Notify(UINT code, int item);
  void CheckFolderStillThere();
  void Paint();
  void PaintEmpty(HDC dc, const RECT& viewport) const;

  HWND hwnd_;
  HFONT font_ = nullptr;
  std::string folder_;
  FileViewModel model_;
  // Made before the layout that uses it, and gone after it.
  std::unique_ptr<thumbnails::Thumbnailer> thumbnailer_;
  std::unique_ptr<FileViewLayout> layout_;
  std::unique_ptr<FolderLister> lister_;
  std::string select_when_listed_;
  int scroll_ = 0;  // pixels along the layout's axis
  bool has_bar_ = false;
  bool focused_ = false;
  bool gone_reported_ = false;
  // Mouse on the scroll bar.
  int scroll_pressed_ = 0;  // a controls::ScrollPart value
  int thumb_grab_ = 0;
};

// The view of a "SHELLDLL_DefView" window, or nullptr.
FileView* FileViewOf(HWND hwnd);

// Registers the class; returns whether it is there.
bool RegisterFileViewClass();

}  // namespace platform::dialogs
