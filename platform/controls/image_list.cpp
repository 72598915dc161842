#include "platform/controls/image_list.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/controls/resources.h"
#include "platform/gdi/color.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/keyed_pixels.h"
#include "platform/gdi/pixel_art_scale.h"
#include "platform/window/scale.h"

namespace platform::controls {
namespace {

// One list: its picture size and its pictures, each width × height BGRX values.
struct ImageList {
  int width = 0;
  int height = 0;
  std::vector<std::vector<std::uint32_t>> images;
};

// Lists may be asked about from any thread (ImageList_GetImageCount on a toolbar's list).
struct ImageListTable {
  std::mutex mutex;
  std::map<HIMAGELIST, std::unique_ptr<ImageList>> lists;
};

ImageListTable& Table() {
  static ImageListTable* table = new ImageListTable;
  return *table;
}

ImageList* FindLocked(HIMAGELIST handle) {
  auto it = Table().lists.find(handle);
  return it == Table().lists.end() ? nullptr : it->second.get();
}

// Piece `index` of `count` side by side in `bgrx`, cut out as its own picture.
std::vector<std::uint32_t> Piece(const std::uint32_t* bgrx, int width, int height, int count, int index) {
  const int piece = width / count;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(piece) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < piece; ++x) {
      const std::uint32_t pixel = bgrx[static_cast<std::size_t>(y) * width + index * piece + x];
      out[static_cast<std::size_t>(y) * piece + x] = pixel & 0x00FFFFFF;
    }
  }
  return out;
}

// `image` (`width` × `height`) at the list's size: pixel art grows without mixing colours, so
// the transparent key stays exact; a larger picture shrinks to the nearest pixel.
std::vector<std::uint32_t> FitToList(const std::vector<std::uint32_t>& image, int width, int height,
                                     const ImageList& list) {
  if (list.width >= width && list.height >= height) {
    return gdi::EnlargePixelArt(image, width, height, list.width, list.height);
  }
  std::vector<std::uint32_t> out(static_cast<std::size_t>(list.width) * list.height);
  for (int y = 0; y < list.height; ++y) {
    const int sy = y * height / list.height;
    for (int x = 0; x < list.width; ++x) {
      const int sx = x * width / list.width;
      out[static_cast<std::size_t>(y) * list.width + x] = image[static_cast<std::size_t>(sy) * width + sx];
    }
  }
  return out;
}

int Luminance(std::uint32_t bgrx) {
  const int b = static_cast<int>(bgrx & 0xFF), g = static_cast<int>((bgrx >> 8) & 0xFF),
            r = static_cast<int>((bgrx >> 16) & 0xFF);
  return (r * 30 + g * 59 + b * 11) / 100;
}

}  // namespace

HIMAGELIST CreateImageList(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto list = std::make_unique<ImageList>();
  list->width = width;
  list->height = height;
  auto handle = reinterpret_cast<HIMAGELIST>(list.get());
  ImageListTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.lists.emplace(handle, std::move(list));
  return handle;
}

void DestroyImageList(HIMAGELIST handle) {
  ImageListTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.lists.erase(handle);
}

int AddImages(HIMAGELIST handle, const std::uint32_t* bgrx, int width, int height, int count) {
  if (!bgrx || width <= 0 || height <= 0 || count <= 0 || width / count <= 0) return -1;
  std::lock_guard lock(Table().mutex);
  ImageList* list = FindLocked(handle);
  if (!list) return -1;
  const int first = static_cast<int>(list->images.size());
  // Each picture on its own, so that no enlarged edge borrows from its neighbour in the strip.
  for (int i = 0; i < count; ++i) {
    list->images.push_back(FitToList(Piece(bgrx, width, height, count, i), width / count, height, *list));
  }
  return first;
}

bool DrawImage(HIMAGELIST handle, int index, HDC dc, int x, int y, ImageLook look) {
  std::vector<std::uint32_t> image;
  int width, height;
  {
    std::lock_guard lock(Table().mutex);
    ImageList* list = FindLocked(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return false;
    image = list->images[static_cast<std::size_t>(index)];
    width = list->width;
    height = list->height;
  }
  if (look == ImageLook::Normal) {
    gdi::PutKeyedPixels(dc, x, y, width, height, image.data(), kTransparentBgrx);
    return true;
  }
  // Engraved: the darker pixels in the shadow colour over a highlight one 96-dpi pixel
  // down-right.
  const COLORREF colors[2] = {GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
  for (int pass = 0; pass < 2; ++pass) {
    const int shift = pass == 0 ? Scaled(1) : 0;
    std::vector<std::uint32_t> shape(image.size(), kTransparentBgrx);
    for (std::size_t i = 0; i < image.size(); ++i) {
      if (image[i] != kTransparentBgrx && Luminance(image[i]) < 192) {
        shape[i] = gdi::PixelFromColor(colors[pass]);
      }
    }
    gdi::PutKeyedPixels(dc, x + shift, y + shift, width, height, shape.data(), kTransparentBgrx);
  }
  return true;
}

}  // namespace platform::controls

using namespace platform::controls;

int ImageList_GetImageCount(HIMAGELIST handle) {
  std::lock_guard lock(Table().mutex);
  ImageList* list = FindLocked(handle);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
  std::lock_guard lock(Table().mutex);
  ImageList* list = FindLocked(handle);
  if (!list || !width || !height) return FALSE;
  *width = list->width;
  *height = list->height;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT) {
  return DrawImage(handle, index, dc, x, y, ImageLook::Normal) ? TRUE : FALSE;
}
