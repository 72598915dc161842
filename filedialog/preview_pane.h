// Painting the dialog's preview pane: the empty sunken frame, and the selected picture drawn
// over it by the image renderer, with the last picture kept so that a repaint of an unchanged
// selection is a blit instead of a fresh decode.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

#include "platform/api.h"

namespace vellumark {

// Fills `rect` with the button face colour and draws a one-pixel sunken border around it:
// shadow on the top and left edges, highlight on the bottom and right.
void DrawEmptyPane(HDC dc, const RECT& rect);

// The picture last drawn into the pane, and what it was drawn from: the file (path, size,
// times and identity) and the box. Draw gives the pane the same pixels DrawImageFile would,
// drawing from the kept picture while all of those match and the file still opens.
class PreviewCache {
 public:
  PreviewCache() = default;
  ~PreviewCache();
  PreviewCache(const PreviewCache&) = delete;
  PreviewCache& operator=(const PreviewCache&) = delete;

  // Draws the picture in `path` fitted and centred into `box` of `dc`, over the empty pane that
  // the caller has painted there. Returns what DrawImageFile returns: 1 when it drew, 0 when
  // the file gave no picture (the box then keeps what it showed).
  int Draw(const char* path, HDC dc, const RECT& box);

  // Lets the kept picture go.
  void Forget();

  // How many draws decoded the file, and how many came from the kept picture.
  int decodes() const { return decodes_; }
  int reuses() const { return reuses_; }

 private:
  // What a drawing depends on besides the file's contents, which the times and size stand for.
  struct Source {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    LONG width = 0;
    LONG height = 0;

    bool operator==(const Source& other) const;
  };

  static bool Describe(const char* path, const RECT& box, Source* source);
  int DrawAndKeep(const char* path, HDC dc, const RECT& box, bool keep, const Source& source);

  HBITMAP picture_ = nullptr;  // the whole box as drawn: the empty pane and the picture
  Source source_;
  int decodes_ = 0;
  int reuses_ = 0;
};

}  // namespace vellumark
