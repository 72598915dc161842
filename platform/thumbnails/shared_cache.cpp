#include "platform/thumbnails/shared_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "convert/safe_file_writer.h"
#include "platform/thumbnails/thumbnail_png.h"

namespace platform::thumbnails {
namespace {

bool IsUpToDate(const ThumbnailKeys& keys, const FileStamp& stamp) {
  if (!keys.mtime || *keys.mtime != stamp.mtime_seconds) return false;
  return !keys.size || *keys.size == stamp.size;
}

// Makes each missing folder on the way with mode 0700; folders that exist keep their mode.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string Normal(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

}  // namespace

SharedThumbnailCache::SharedThumbnailCache(std::string root, CacheSize size, std::string program)
    : root_(Normal(root)),
      size_(size),
      size_folder_(root_ + "/" + FolderNameOf(size)),
      failure_folder_(root_ + "/fail/" + program) {}

bool SharedThumbnailCache::Contains(const std::string& path) const {
  const std::string normal = Normal(path);
  return normal.size() > root_.size() && normal.compare(0, root_.size(), root_) == 0 &&
         normal[root_.size()] == '/';
}

std::string SharedThumbnailCache::ThumbnailPath(const std::string& uri) const {
  return size_folder_ + "/" + ThumbnailFileName(uri);
}

std::string SharedThumbnailCache::FailurePath(const std::string& uri) const {
  return failure_folder_ + "/" + ThumbnailFileName(uri);
}

std::optional<ThumbnailImage> SharedThumbnailCache::Find(const std::string& uri,
                                                         const FileStamp& stamp) const {
  std::string candidates[] = {ThumbnailPath(uri), ""};
  if (size_ == CacheSize::kNormal) {
    candidates[1] = root_ + "/" + FolderNameOf(CacheSize::kLarge) + "/" + ThumbnailFileName(uri);
  }
  for (const std::string& path : candidates) {
    if (path.empty()) continue;
    std::optional<ThumbnailFile> file = ReadThumbnailPng(path);
    if (file && IsUpToDate(file->keys, stamp)) return std::move(file->image);
  }
  return std::nullopt;
}

bool SharedThumbnailCache::HasFailure(const std::string& uri, const FileStamp& stamp) const {
  const std::optional<ThumbnailFile> file = ReadThumbnailPng(FailurePath(uri));
  return file && IsUpToDate(file->keys, stamp);
}

bool SharedThumbnailCache::Store(const std::string& uri, const FileStamp& stamp,
                                 const ThumbnailImage& thumbnail) const {
  return Write(size_folder_, ThumbnailPath(uri), uri, stamp, thumbnail);
}

bool SharedThumbnailCache::StoreFailure(const std::string& uri, const FileStamp& stamp) const {
  return Write(failure_folder_, FailurePath(uri), uri, stamp, ThumbnailImage{});
}

bool SharedThumbnailCache::Write(const std::string& folder, const std::string& path,
                                 const std::string& uri, const FileStamp& stamp,
                                 const ThumbnailImage& thumbnail) const {
  if (!MakeFolders(folder)) return false;
  std::string png;
  try {
    png = EncodeThumbnailPng(thumbnail, ThumbnailKeys{uri, stamp.mtime_seconds, stamp.size});
  } catch (const std::exception&) {
    return false;
  }
  // A cache entry can always be made again, so it is not flushed to disk before the rename.
  return vellumark::ReplaceFileContents(path, png, {.mode = 0600, .flush_to_disk = false}).ok;
}

}  // namespace platform::thumbnails
