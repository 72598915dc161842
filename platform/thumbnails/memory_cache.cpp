#include "platform/thumbnails/memory_cache.h"

namespace platform::thumbnails {

bool MemoryCache::Find(const std::string& path, const FileStamp& stamp,
                       std::shared_ptr<const ThumbnailImage>& image) {
  const auto found = by_path_.find(path);
  if (found == by_path_.end() || !(found->second->stamp == stamp)) return false;
  entries_.splice(entries_.begin(), entries_, found->second);
  image = found->second->image;
  return true;
}

void MemoryCache::Put(const std::string& path, const FileStamp& stamp,
                      std::shared_ptr<const ThumbnailImage> image) {
  if (const auto found = by_path_.find(path); found != by_path_.end()) Erase(found->second);
  // The path and the bookkeeping count too, so that a folder of failures is bounded as well.
  const std::size_t bytes = (image ? image->bgra.size() : 0) + path.size() + 128;
  entries_.push_front(Entry{path, stamp, std::move(image), bytes});
  by_path_[path] = entries_.begin();
  bytes_ += bytes;
  while (bytes_ > budget_ && entries_.size() > 1) Erase(std::prev(entries_.end()));
}

void MemoryCache::Erase(std::list<Entry>::iterator entry) {
  bytes_ -= entry->bytes;
  by_path_.erase(entry->path);
  entries_.erase(entry);
}

}  // namespace platform::thumbnails
