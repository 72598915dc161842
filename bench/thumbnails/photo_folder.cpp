/*
 * Builds the benchmark pictures on disk from one seeded plasma image. PhotoFolder shifts and tints
 * that image into numbered JPEGs. CameraPhotoFolder calls it first, then copies each result with a
 * small JPEG spliced in as an Exif segment. A picture already on disk is returned as it is, with
 * no look at its content or size, so after a change to the recipe the old files must be deleted
 * for it to show.
 */
#include "bench/thumbnails/photo_folder.h"

#include <Magick++.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "convert/magick_setup.h"

namespace vellumark::bench {
namespace {

Magick::Image Plasma(int width, int height) {
  EnsureMagickInitialised();
  MagickCore::SetRandomSecretKey(7);  // the same plasma every run
  Magick::Image picture;
  picture.size(Magick::Geometry(static_cast<std::size_t>(width),
                                static_cast<std::size_t>(height)));
  picture.read("plasma:fractal");
  picture.quality(90);
  return picture;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string Slurp(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::string bytes;
  if (file == nullptr) return bytes;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, got);
  }
  std::fclose(file);
  return bytes;
}

// A little-endian Exif block holding `small` as its thumbnail (IFD1), orientation 1.
std::string ExifBlock(const std::string& small) {
  // The explicit length keeps the zero bytes, at which a plain literal would end. The last four
  // bytes say that the first directory starts at offset 8.
  std::string tiff("II*\0\x08\0\0\0", 8);
  auto u16 = [&](unsigned v) { tiff += static_cast<char>(v & 0xFF), tiff += static_cast<char>(v >> 8); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  // IFD0 takes 2 bytes of count, 12 for its one entry and 4 for the link to the next: 8 + 18 = 26,
  // where IFD1 starts.
  u16(1), u16(0x0112), u16(3), u32(1), u16(1), u16(0), u32(26);
  // With two entries IFD1 takes 2 + 24 + 4 = 30 bytes, so the thumbnail starts at 26 + 30 = 56.
  // Another entry in either directory moves these offsets.
  u16(2), u16(0x0201), u16(4), u32(1), u32(56), u16(0x0202), u16(4), u32(1);
  u32(static_cast<unsigned>(small.size())), u32(0);
  return std::string("Exif\0\0", 6) + tiff + small;
}

}  // namespace

std::vector<std::string> CameraPhotoFolder(const std::string& folder, int count) {
  const std::vector<std::string> plain = PhotoFolder(folder, count);
  const std::string photos = folder + "/camera-photos-" + std::to_string(count);
  std::filesystem::create_directories(photos);
  std::vector<std::string> paths;
  for (const std::string& source : plain) {
    paths.push_back(photos + "/" + std::filesystem::path(source).filename().string());
    if (std::filesystem::exists(paths.back())) continue;
    Magick::Image small(source);
    small.thumbnail(Magick::Geometry(160, 120));
    small.quality(85);
    small.magick("JPEG");
    Magick::Blob blob;
    small.write(&blob);
    const std::string block =
        ExifBlock(std::string(static_cast<const char*>(blob.data()), blob.length()));
    const std::string jpeg = Slurp(source);
    // The segment length counts its own two bytes but not the marker. It is stored in 16 bits,
    // high byte first, unlike the little-endian block, so the block may have at most 65533 bytes.
    const std::size_t length = block.size() + 2;
    // The segment goes right behind the two-byte start-of-image marker, where Exif readers look
    // for it; the photo's compressed data is copied unchanged.
    const std::string with = jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
                             static_cast<char>(length & 0xFF) + block + jpeg.substr(2);
    std::FILE* file = std::fopen(paths.back().c_str(), "wb");
    if (file == nullptr) continue;
    std::fwrite(with.data(), 1, with.size(), file);
    std::fclose(file);
  }
  return paths;
}

std::string PhotoLike(const std::string& folder, const std::string& name, int width, int height) {
  const std::string path = folder + "/" + name;
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(folder);
    Plasma(width, height).write(path);
  }
  return path;
}

std::vector<std::string> PhotoFolder(const std::string& folder, int count) {
  const std::string photos = folder + "/photos-" + std::to_string(count);
  std::filesystem::create_directories(photos);
  std::vector<std::string> paths;
  // Rendered at the first missing photo, so a complete folder costs no plasma.
  std::optional<Magick::Image> plasma;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/IMG_%04d.jpg", i + 1);
    paths.push_back(photos + name);
    if (std::filesystem::exists(paths.back())) continue;
    if (!plasma) {
      std::fprintf(stderr, "making %d photos in %s (once)\n", count, photos.c_str());
      plasma = Plasma(4000, 3000);
    }
    // Each photo is the plasma shifted and tinted its own way, so that no two are alike.
    Magick::Image photo = *plasma;
    // Works on a copy, so shifts do not add up: photo 2 (i = 2) is rolled by 794 and 422 pixels,
    // wrapping at the edges. Its hue argument is 174, where 100 means unchanged.
    photo.roll(static_cast<ssize_t>(i * 397), static_cast<ssize_t>(i * 211));
    photo.modulate(100, 100, 100 + (i * 37) % 100);
    photo.write(paths.back());
  }
  return paths;
}

}  // namespace vellumark::bench
