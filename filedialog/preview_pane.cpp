#include "filedialog/preview_pane.h"

#include <sys/stat.h>

#include "filedialog/image_renderer.h"
#include "filedialog/open_test.h"
#include "platform/framework/dc.h"

namespace vellumark {
namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A memory device context with `bitmap` selected for as long as it lives.
class MemoryContext {
 public:
  MemoryContext(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)) {
    if (dc_ != nullptr) previous_ = SelectObject(dc_, bitmap);
  }
  ~MemoryContext() {
    if (dc_ == nullptr) return;
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  MemoryContext(const MemoryContext&) = delete;
  MemoryContext& operator=(const MemoryContext&) = delete;

  HDC dc() const { return previous_ != nullptr ? dc_ : nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

HBITMAP CreatePaneBitmap(HDC like, LONG width, LONG height) {
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

void DrawEmptyPane(HDC dc, const RECT& rect) {
  CDC pane;
  pane.Attach(dc);
  pane.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
  pane.Draw3dRect(&rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  pane.Detach();
}

PreviewCache::~PreviewCache() { Forget(); }

void PreviewCache::Forget() {
  if (picture_ != nullptr) DeleteObject(picture_);
  picture_ = nullptr;
  source_ = Source{};
}

bool PreviewCache::Source::operator==(const Source& other) const {
  return path == other.path && device == other.device && inode == other.inode &&
         size == other.size && SameTime(modified, other.modified) &&
         SameTime(changed, other.changed) && width == other.width && height == other.height;
}

bool PreviewCache::Describe(const char* path, const RECT& box, Source* source) {
  struct stat status {};
  if (path == nullptr || stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  source->path = path;
  source->device = status.st_dev;
  source->inode = status.st_ino;
  source->size = status.st_size;
  source->modified = status.st_mtim;
  source->changed = status.st_ctim;
  source->width = box.right - box.left;
  source->height = box.bottom - box.top;
  return true;
}

int PreviewCache::Draw(const char* path, HDC dc, const RECT& box) {
  if (dc == nullptr) return 0;
  Source source;
  const bool known = Describe(path, box, &source);
  if (known && picture_ != nullptr && source == source_ && CanOpenForReading(path)) {
    MemoryContext memory(dc, picture_);
    if (memory.dc() != nullptr &&
        BitBlt(dc, box.left, box.top, source.width, source.height, memory.dc(), 0, 0, SRCCOPY)) {
      ++reuses_;
      return 1;
    }
  }
  Forget();
  return DrawAndKeep(path, dc, box, known, source);
}

// Draws through a picture of the whole box: the empty pane, then the renderer's picture over
// it, as the caller drew them into `dc`, so copying it in gives exactly the renderer's pixels.
int PreviewCache::DrawAndKeep(const char* path, HDC dc, const RECT& box, bool keep,
                              const Source& source) {
  ++decodes_;
  const LONG width = box.right - box.left;
  const LONG height = box.bottom - box.top;
  HBITMAP picture = CreatePaneBitmap(dc, width, height);
  if (picture == nullptr) return DrawImageFile(path, dc, &box);
  int drawn = 0;
  {
    MemoryContext memory(dc, picture);
    if (memory.dc() == nullptr) {
      drawn = DrawImageFile(path, dc, &box);
      keep = false;
    } else {
      const RECT local{0, 0, width, height};
      DrawEmptyPane(memory.dc(), local);
      drawn = DrawImageFile(path, memory.dc(), &local);
      if (drawn == 1) BitBlt(dc, box.left, box.top, width, height, memory.dc(), 0, 0, SRCCOPY);
    }
  }
  if (drawn == 1 && keep) {
    picture_ = picture;
    source_ = source;
  } else {
    DeleteObject(picture);
  }
  return drawn;
}

}  // namespace vellumark
