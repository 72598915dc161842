// The thumbnails made or found while a file view lives, and the files that gave none.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/thumbnails/file_stamp.h"
#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails {

// Entries by path, each for one version of its file; the least recently used go first once the
// pixels pass the budget. Not thread-safe: its owner locks.
class MemoryCache {
 public:
  explicit MemoryCache(std::size_t budget_bytes) : budget_(budget_bytes) {}

  // Whether the file is known as it is now; `image` then gets its thumbnail, null for a file
  // that holds no picture.
  bool Find(const std::string& path, const FileStamp& stamp,
            std::shared_ptr<const ThumbnailImage>& image);

  // Remembers the thumbnail (null: no picture) of this version of the file, replacing any
  // earlier entry for the path.
  void Put(const std::string& path, const FileStamp& stamp,
           std::shared_ptr<const ThumbnailImage> image);

  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string path;
    FileStamp stamp;
    std::shared_ptr<const ThumbnailImage> image;
    std::size_t bytes = 0;
  };

  void Erase(std::list<Entry>::iterator entry);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> by_path_;
};

}  // namespace platform::thumbnails
