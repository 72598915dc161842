// The thumbnail layout (view command 28717): the large-icon grid with a square above each name
// that shows a picture file's picture, fitted and centred, never enlarged. The pictures come
// from the view's thumbnailer (platform/thumbnails), which makes them on its worker threads:
// the visible cells first, then those around them. A cell shows a placeholder until its picture
// arrives, and is then repainted alone; a photo that carries a camera's small picture shows
// that at once, until its own thumbnail replaces it. Folders, other files and files that hold no picture the
// image library reads show their icons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dialogs/file_view_icon_layout.h"
#include "platform/thumbnails/thumbnailer.h"

namespace platform::dialogs {

// The square the pictures are fitted into, in 96-dpi pixels, and how many files beyond the
// visible ones have their pictures made ahead, nearest first.
constexpr int kThumbnailEdge = 96;
constexpr int kThumbnailsAhead = 200;

// The square in the screen's pixels, Scaled(kThumbnailEdge): the thumbnailer makes the pictures
// at this size from the pictures themselves (from the shared cache's large thumbnails when it
// is over 128), so they are never enlarged on the screen.
int ThumbnailEdge();

class ThumbnailLayout final : public IconLayout {
 public:
  static constexpr UINT kCommand = 28717;

  explicit ThumbnailLayout(FileViewHost& host);
  // Gives up whatever work it asked for and did not get.
  ~ThumbnailLayout() override;

  void PaintItem(HDC dc, int item, const RECT& rect, ItemLook look) override;
  void ItemsChanged() override;
  void VisibleItems(int first, int last) override;
  // Takes the pictures that arrived when the thumbnailer's message comes.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

  // The visible picture files whose pictures have not arrived yet, or not again since the
  // folder was read again (a camera's small picture shown meanwhile does not count).
  int VisibleWaiting() const;
  // The visible picture files that show no picture at all yet, not even a camera's small one.
  int VisibleWithoutPicture() const;
  // The framed square that holds the picture in the cell at `cell`.
  RECT SquareOf(const RECT& cell) const { return PictureRect(cell); }
  // The items painted since the layout was made, in order (for tests).
  const std::vector<int>& painted() const { return painted_; }

 private:
  // What arrived for one file: its picture (null: the file holds none), the picture made
  // ready for the screen on first paint, whether it is known to match the file as it is, and
  // whether it is only the camera's small picture shown until the file's own arrives.
  struct Arrived {
    std::shared_ptr<const thumbnails::ThumbnailImage> image;
    HBITMAP bitmap = nullptr;
    bool current = true;
    bool provisional = false;
  };

  void TakeArrivals();
  bool WantsPicture(int item) const;
  // Whether the picture of the entry `name` arrived and still matches its file.
  bool Shown(const std::string& name) const;
  void AskForVisibleAndNearby();
  void PaintPicture(HDC dc, Arrived& arrived, const RECT& square);
  void Forget(Arrived& arrived);
  void ForgetAll();

  std::string folder_;  // the folder the arrivals belong to
  std::unordered_map<std::string, Arrived> arrived_;  // by entry name
  int first_ = 0;
  int last_ = -1;
  std::vector<int> painted_;
};

// The thumbnailer of the file view `view`: pictures fitted into ThumbnailEdge(), shared with the
// desktop's thumbnail cache, its answers announced by a message posted to the view.
std::unique_ptr<thumbnails::Thumbnailer> MakeViewThumbnailer(HWND view);

// For tests and benchmarks: thumbnailers made from now on call `observer` just before each
// picture decode (on a worker, with the thumbnailer's lock held; see ThumbnailerOptions).
void SetThumbnailDecodeObserver(std::function<void(const std::string& path)> observer);

}  // namespace platform::dialogs
