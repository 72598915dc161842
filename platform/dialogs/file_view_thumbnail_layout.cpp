#include "platform/dialogs/file_view_thumbnail_layout.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "platform/dialogs/file_icons.h"
#include "platform/dialogs/file_view_item_paint.h"
#include "platform/dialogs/thumbnail_bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/scale.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

// The frame around a picture's square, and the gap between the frame and the picture, in 96-dpi
// pixels. A selected square's frame fills the gap too.
constexpr int kFrame = 1;
constexpr int kGap = 1;
// Posted to the view by the thumbnailer's workers when answers wait.
constexpr UINT kPicturesArrived = WM_APP + 0x54;
// Arrivals kept beyond this many are pruned to those around the visible cells.
constexpr std::size_t kMostKept = 3 * kThumbnailsAhead;

std::mutex g_observer_mutex;
std::function<void(const std::string&)> g_observer;  // guarded by g_observer_mutex

std::string PathIn(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The framed square that holds a picture, in the screen's pixels.
int SquareSide() { return ThumbnailEdge() + 2 * (Scaled(kFrame) + Scaled(kGap)); }

void DrawIconCentred(HDC dc, FileIcon icon, const RECT& square) {
  const int side = IconSide(IconSize::Large);
  DrawFileIcon(dc, icon, square.left + (square.right - square.left - side) / 2,
               square.top + (square.bottom - square.top - side) / 2, IconSize::Large);
}

void FrameSquare(HDC dc, const RECT& square, bool selected) {
  RECT edge = square;
  HBRUSH brush = GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW);
  const int lines = selected ? Scaled(kFrame) + Scaled(kGap) : Scaled(kFrame);
  for (int line = 0; line < lines; ++line) {
    FrameRect(dc, &edge, brush);
    InflateRect(&edge, -1, -1);
  }
}

}  // namespace

int ThumbnailEdge() { return Scaled(kThumbnailEdge); }

ThumbnailLayout::ThumbnailLayout(FileViewHost& host) : IconLayout(host, kCommand, SquareSide()) {}

ThumbnailLayout::~ThumbnailLayout() {
  // The view keeps its thumbnailer until after its last layout is gone.
  host_.Thumbnails().Want({});
  ForgetAll();
}

bool ThumbnailLayout::WantsPicture(int item) const {
  const FolderEntry& entry = host_.Model().At(item);
  return entry.kind == EntryKind::File && IconFor(entry) == FileIcon::Picture;
}

void ThumbnailLayout::ItemsChanged() {
  if (host_.Folder() != folder_) {
    // A folder left behind: its work is given up with the next request.
    ForgetAll();
    folder_ = host_.Folder();
  } else if (host_.Model().EntryCount() == 0) {
    // The folder is being read again (F5), and any file in it may have changed: the pictures
    // that arrived stay on screen until their files' answers confirm or replace them.
    for (auto& [name, arrived] : arrived_) arrived.current = false;
  }
}

bool ThumbnailLayout::Shown(const std::string& name) const {
  const auto found = arrived_.find(name);
  return found != arrived_.end() && found->second.current && !found->second.provisional;
}

void ThumbnailLayout::VisibleItems(int first, int last) {
  first_ = first;
  last_ = last;
  AskForVisibleAndNearby();
}

void ThumbnailLayout::AskForVisibleAndNearby() {
  const FileViewModel& model = host_.Model();
  const int count = model.Count();
  const int first = std::clamp(first_, 0, count);
  const int last = std::clamp(last_, -1, count - 1);
  std::vector<std::string> paths;
  std::unordered_set<std::string> nearby;
  const auto consider = [&](int item) {
    if (item < 0 || item >= count || !WantsPicture(item)) return;
    const std::string& name = model.At(item).name;
    nearby.insert(name);
    if (!Shown(name)) paths.push_back(PathIn(folder_, name));
  };
  for (int item = first; item <= last; ++item) consider(item);
  const std::size_t visible = paths.size();
  // Then outwards, the rows below before those above at the same distance.
  for (int step = 1; step <= kThumbnailsAhead && (last + step < count || first - step >= 0);
       ++step) {
    consider(last + step);
    consider(first - step);
  }
  host_.Thumbnails().Want(paths, visible);

  if (arrived_.size() > kMostKept) {
    for (auto it = arrived_.begin(); it != arrived_.end();) {
      if (nearby.contains(it->first)) {
        ++it;
      } else {
        Forget(it->second);
        it = arrived_.erase(it);
      }
    }
  }
}

bool ThumbnailLayout::OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != kPicturesArrived) return false;
  TakeArrivals();
  *result = 0;
  return true;
}

void ThumbnailLayout::TakeArrivals() {
  const std::string prefix = PathIn(folder_, "");
  const FileViewModel& model = host_.Model();
  for (thumbnails::ThumbnailResult& result : host_.Thumbnails().TakeResults()) {
    if (result.path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string name = result.path.substr(prefix.size());
    Arrived& arrived = arrived_[name];
    // A camera's small picture never takes the place of the file's own.
    if (result.provisional && arrived.image && arrived.current && !arrived.provisional) continue;
    Forget(arrived);
    arrived.image = std::move(result.image);
    arrived.current = true;
    arrived.provisional = result.provisional;
    for (int item = std::max(first_, 0); item <= last_ && item < model.Count(); ++item) {
      if (model.At(item).name == name) host_.InvalidateItem(item);
    }
  }
}

int ThumbnailLayout::VisibleWithoutPicture() const {
  const FileViewModel& model = host_.Model();
  int empty = 0;
  for (int item = std::max(first_, 0); item <= last_ && item < model.Count(); ++item) {
    if (!WantsPicture(item)) continue;
    const auto found = arrived_.find(model.At(item).name);
    if (found == arrived_.end() || !found->second.image) ++empty;
  }
  return empty;
}

int ThumbnailLayout::VisibleWaiting() const {
  const FileViewModel& model = host_.Model();
  int waiting = 0;
  for (int item = std::max(first_, 0); item <= last_ && item < model.Count(); ++item) {
    if (WantsPicture(item) && !Shown(model.At(item).name)) ++waiting;
  }
  return waiting;
}

void ThumbnailLayout::PaintItem(HDC dc, int item, const RECT& rect, ItemLook look) {
  painted_.push_back(item);
  const FolderEntry& entry = host_.Model().At(item);
  const RECT square = PictureRect(rect);
  if (!WantsPicture(item)) {
    DrawIconCentred(dc, IconFor(entry), square);
  } else {
    FrameSquare(dc, square, look.selected);
    const auto found = arrived_.find(entry.name);
    if (found == arrived_.end()) {
      DrawIconCentred(dc, FileIcon::Picture, square);  // the placeholder
    } else if (!found->second.image) {
      DrawIconCentred(dc, FileIcon::Document, square);  // no picture in the file
    } else {
      PaintPicture(dc, found->second, square);
    }
  }
  DrawItemName(dc, host_.Font(), entry, NameRoom(rect), NameAlign::Centre, look);
}

void ThumbnailLayout::PaintPicture(HDC dc, Arrived& arrived, const RECT& square) {
  const thumbnails::ThumbnailImage& image = *arrived.image;
  if (!arrived.bitmap) arrived.bitmap = ThumbnailBitmap(image, GetSysColor(COLOR_WINDOW));
  if (!arrived.bitmap) return;
  // The thumbnail is never larger than the square: it is drawn at its own size, centred.
  const int x = square.left + (square.right - square.left - image.width) / 2;
  const int y = square.top + (square.bottom - square.top - image.height) / 2;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, arrived.bitmap);
  BitBlt(dc, x, y, image.width, image.height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void ThumbnailLayout::Forget(Arrived& arrived) {
  if (arrived.bitmap) DeleteObject(arrived.bitmap);
  arrived.bitmap = nullptr;
}

void ThumbnailLayout::ForgetAll() {
  for (auto& [name, arrived] : arrived_) Forget(arrived);
  arrived_.clear();
}

std::unique_ptr<thumbnails::Thumbnailer> MakeViewThumbnailer(HWND view) {
  thumbnails::ThumbnailerOptions options;
  options.edge = ThumbnailEdge();
  options.on_ready = [view] { PostMessageA(view, kPicturesArrived, 0, 0); };
  {
    std::lock_guard lock(g_observer_mutex);
    options.on_decode = g_observer;
  }
  return std::make_unique<thumbnails::Thumbnailer>(std::move(options));
}

void SetThumbnailDecodeObserver(std::function<void(const std::string& path)> observer) {
  std::lock_guard lock(g_observer_mutex);
  g_observer = std::move(observer);
}

}  // namespace platform::dialogs
