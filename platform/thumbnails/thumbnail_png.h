// Thumbnail files of the desktop's shared cache: PNG with the keys that tie them to a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails {

// The text keys of a thumbnail file. "Thumb::URI" and "Thumb::MTime" are required of every
// writer; the others are optional.
struct ThumbnailKeys {
  std::string uri;                     // Thumb::URI
  std::optional<std::int64_t> mtime;   // Thumb::MTime, whole seconds
  std::optional<std::uint64_t> size;   // Thumb::Size, bytes
};

// An 8-bit RGBA PNG (non-interlaced) of the thumbnail, with the keys, its picture's size
// (Thumb::Image::Width and Height, when known) and "Software". A thumbnail without pixels gives
// the 1 × 1 transparent picture that marks a failure. Library errors are thrown.
std::string EncodeThumbnailPng(const ThumbnailImage& thumbnail, const ThumbnailKeys& keys);

struct ThumbnailFile {
  ThumbnailImage image;
  ThumbnailKeys keys;
};

// Reads a thumbnail file, whoever wrote it. Nothing when it is missing, not a regular file, a
// damaged PNG or one larger than 1024 pixels a side, or not a picture the library reads; keys
// that are absent or not whole numbers stay empty. The whole file is read:
// some writers put their keys after the pixels. Never throws.
std::optional<ThumbnailFile> ReadThumbnailPng(const std::string& path);

}  // namespace platform::thumbnails
