#include "platform/thumbnails/cache_names.h"

#include <nettle/md5.h>

#include <cstdint>
#include <cstdlib>

namespace platform::thumbnails {
namespace {

std::string AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

}  // namespace

int EdgeOf(CacheSize size) { return size == CacheSize::kNormal ? kNormalEdge : kLargeEdge; }

const char* FolderNameOf(CacheSize size) {
  return size == CacheSize::kNormal ? "normal" : "large";
}

CacheSize CacheSizeFor(int edge) {
  return edge <= kNormalEdge ? CacheSize::kNormal : CacheSize::kLarge;
}

std::string ThumbnailCacheRoot() {
  std::string cache = AbsoluteFromEnvironment("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = AbsoluteFromEnvironment("HOME");
    if (home.empty()) return {};
    cache = home + "/.cache";
  }
  return cache + "/thumbnails";
}

std::string ThumbnailFileName(const std::string& uri) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, uri.size(), reinterpret_cast<const std::uint8_t*>(uri.data()));
  std::uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, sizeof digest, digest);

  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  for (const std::uint8_t byte : digest) {
    name += kHex[byte >> 4];
    name += kHex[byte & 0xF];
  }
  return name + ".png";
}

}  // namespace platform::thumbnails
