/*
 * Keeps pictures by id in one process-wide map, with each access under the table's mutex. Pictures
 * are handed out as shared pointers to const, so one that a caller still holds outlives the
 * replacement or removal of its id.
 */
#include "platform/controls/resources.h"

#include <map>
#include <mutex>

namespace platform::controls {
namespace {

// Any thread may register or read pictures; the table lives as long as the process.
struct ResourceTable {
  std::mutex mutex;
  std::map<UINT, std::shared_ptr<const BitmapResource>> bitmaps;
};

ResourceTable& Table() {
  // Never deleted, so no static destructor can take the table away from code that still runs at
  // exit.
  static ResourceTable* table = new ResourceTable;
  return *table;
}

}  // namespace

bool RegisterBitmapResource(UINT id, int width, int height, std::vector<std::uint32_t> bgrx) {
  // The sign is checked before the casts, which would turn a negative size into a huge one.
  if (width <= 0 || height <= 0 ||
      bgrx.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  auto picture = std::make_shared<BitmapResource>();
  picture->width = width;
  picture->height = height;
  picture->bgrx = std::move(bgrx);
  ResourceTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.bitmaps[id] = std::move(picture);
  return true;
}

bool UnregisterBitmapResource(UINT id) {
  ResourceTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.bitmaps.erase(id) > 0;
}

std::shared_ptr<const BitmapResource> FindBitmapResource(UINT id) {
  ResourceTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.bitmaps.find(id);
  return it == table.bitmaps.end() ? nullptr : it->second;
}

}  // namespace platform::controls
