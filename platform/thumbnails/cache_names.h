// Where the desktop's shared thumbnail cache lives, its size folders and its file names.
#pragma once

#include <string>

namespace platform::thumbnails {

// The cache's two sizes: thumbnails at most 128 × 128 ("normal") or 256 × 256 ("large").
enum class CacheSize { kNormal, kLarge };

inline constexpr int kNormalEdge = 128;
inline constexpr int kLargeEdge = 256;

int EdgeOf(CacheSize size);
const char* FolderNameOf(CacheSize size);

// The smallest cache size whose thumbnails fill an `edge` × `edge` square (large for anything
// over 128: nothing bigger is kept).
CacheSize CacheSizeFor(int edge);

// "$XDG_CACHE_HOME/thumbnails", or "$HOME/.cache/thumbnails" when XDG_CACHE_HOME is unset, empty
// or not an absolute path; empty when neither gives a folder.
std::string ThumbnailCacheRoot();

// The file name of a URI's thumbnail: the MD5 digest of the URI in lower-case hexadecimal,
// then ".png".
std::string ThumbnailFileName(const std::string& uri);

}  // namespace platform::thumbnails
