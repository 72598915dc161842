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

}  // namespace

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
    photo.roll(static_cast<ssize_t>(i * 397), static_cast<ssize_t>(i * 211));
    photo.modulate(100, 100, 100 + (i * 37) % 100);
    photo.write(paths.back());
  }
  return paths;
}

}  // namespace vellumark::bench
