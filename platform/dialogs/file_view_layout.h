// How the file view arranges its items: a layout places the items of the model (FileViewModel)
// in a content area that scrolls along one axis, answers which item lies under a point and
// which item a navigation key leads to, and paints one item. The view (file_view.h) owns the
// scrolling, the background, the scroll bar, the selection and the input, and asks its layout
// for the rest; the view commands (28715 list, 28717 thumbnails) choose the layout.
//
// To add a layout: derive from FileViewLayout in files of its own and return it from
// MakeFileViewLayout (file_view_layouts.cpp) for its command. A layout that does work per item
// in the background (thumbnails) hears when the items change and which are on screen, and asks
// the view to repaint an item through its host when the item's picture is ready.
#pragma once

#include <memory>
#include <utility>

#include "platform/dialogs/file_view_model.h"
#include "platform/types.h"

namespace platform::thumbnails {
class Thumbnailer;
}

namespace platform::dialogs {

// What a layout may ask of the view that holds it. All calls on the view's thread.
class FileViewHost {
 public:
  virtual ~FileViewHost() = default;
  virtual HWND Window() const = 0;
  virtual const FileViewModel& Model() const = 0;
  // The folder being shown (absolute, as bytes).
  virtual const std::string& Folder() const = 0;
  virtual HFONT Font() const = 0;
  // Asks for item `item` to be painted again (its picture arrived, for instance).
  virtual void InvalidateItem(int item) = 0;
  // The view's thumbnailer, made on first use and kept for the view's life, so that the
  // pictures it has made outlive a change of layout or folder.
  virtual thumbnails::Thumbnailer& Thumbnails() = 0;
};

enum class ScrollAxis { Horizontal, Vertical };

// The keys that move the selection by a layout's geometry.
enum class Move { Left, Right, Up, Down, PageBack, PageForward };

// How an item is to be painted.
struct ItemLook {
  bool selected = false;
  bool focused = false;  // the view has the keyboard focus and this item carries it
};

class FileViewLayout {
 public:
  virtual ~FileViewLayout() = default;

  // The view command that selects this layout.
  virtual UINT Command() const = 0;
  virtual ScrollAxis Axis() const = 0;

  // Places the model's items for a viewport of `size` pixels. Called whenever the items, the
  // font or the viewport change; everything below answers for the last arrangement.
  virtual void Arrange(SIZE viewport) = 0;
  // The length of the content along the scrolling axis, and one scrolling step (a column, a
  // row).
  virtual int Extent() const = 0;
  virtual int LineStep() const = 0;

  // Item rectangles and points are in content coordinates: the view shifts them by its
  // scrolling position along Axis().
  virtual RECT ItemRect(int item) const = 0;
  virtual int ItemAt(POINT content) const = 0;  // -1 over no item
  // The first and last item that may show within `content` (first > last for none).
  virtual std::pair<int, int> ItemsIn(const RECT& content) const = 0;
  // The item a key leads to from `from` (the model's count is the limit; -1 for no move).
  virtual int Neighbour(int from, Move move) const = 0;

  // Paints item `item` into `rect` (client coordinates of `dc`).
  virtual void PaintItem(HDC dc, int item, const RECT& rect, ItemLook look) = 0;

  // Hooks for layouts that work per item. ItemsChanged: a new folder, a batch of entries, a
  // new filter. VisibleItems: the items now on screen, after each scroll or arrangement.
  virtual void ItemsChanged() {}
  virtual void VisibleItems(int first, int last) { (void)first, (void)last; }
  // Messages of the view's window that the view itself does not use: those from WM_APP up
  // (which a layout may post to Window() from its workers) and WM_TIMER for timers a layout set
  // on Window() with identifiers from 100 up. True when the layout handled the message.
  virtual bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    (void)message, (void)wparam, (void)lparam, (void)result;
    return false;
  }
};

// The layout for a view command (28715 list, 28717 thumbnails), or nullptr for any other.
std::unique_ptr<FileViewLayout> MakeFileViewLayout(UINT command, FileViewHost& host);

}  // namespace platform::dialogs
