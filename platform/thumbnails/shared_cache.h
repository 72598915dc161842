// The desktop's shared thumbnail cache as one program uses it: thumbnails of one size found and
// stored beside those of the desktop's file managers, and this program's failures remembered.
#pragma once

#include <optional>
#include <string>

#include "platform/thumbnails/cache_names.h"
#include "platform/thumbnails/file_stamp.h"
#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails {

// Safe to use from several threads at once: it keeps no state beyond its names.
class SharedThumbnailCache {
 public:
  // `root` is the cache's folder (see ThumbnailCacheRoot); `program` names this program's
  // folder of failures under "fail/", with its version ("vellumark-1.0").
  SharedThumbnailCache(std::string root, CacheSize size, std::string program);

  // Whether the file lies inside the cache: thumbnails of thumbnails are neither looked up nor
  // stored.
  bool Contains(const std::string& path) const;

  // A thumbnail of the file at `uri` that matches `stamp` (same whole-second modification time
  // and, where it records one, the same size), from this size's folder or else from the larger
  // one; whoever stored it. Nothing when there is none, it is out of date or unreadable.
  std::optional<ThumbnailImage> Find(const std::string& uri, const FileStamp& stamp) const;

  // Whether this program recorded that it found no picture in the file as it is now.
  bool HasFailure(const std::string& uri, const FileStamp& stamp) const;

  // Store the thumbnail, or the failure, under the file's name: the missing folders are made
  // with mode 0700, the file is written to a temporary file beside it with mode 0600 and renamed
  // into place, so that no reader sees half of it. Returns false when the cache cannot be
  // written, which costs nothing else.
  bool Store(const std::string& uri, const FileStamp& stamp, const ThumbnailImage& thumbnail) const;
  bool StoreFailure(const std::string& uri, const FileStamp& stamp) const;

  std::string ThumbnailPath(const std::string& uri) const;
  std::string FailurePath(const std::string& uri) const;

 private:
  bool Write(const std::string& folder, const std::string& path, const std::string& uri,
             const FileStamp& stamp, const ThumbnailImage& thumbnail) const;

  std::string root_;
  CacheSize size_;
  std::string size_folder_;
  std::string failure_folder_;
};

}  // namespace platform::thumbnails
