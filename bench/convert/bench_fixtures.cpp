#include "bench/convert/bench_fixtures.h"

#include <Magick++.h>

#include <filesystem>

#include "convert/magick_setup.h"

namespace vellumark::bench {

namespace {

std::string MakeOnce(const std::string& path, const char* size, int quality) {
  if (std::filesystem::exists(path)) return path;
  EnsureMagickInitialised();
  Magick::SetRandomSeed(7);
  Magick::Image picture;
  picture.size(size);
  picture.read("plasma:fractal");
  picture.quality(quality);
  picture.write(path);
  return path;
}

}  // namespace

std::string FixtureFolder() {
  const std::string folder = VELLUMARK_BINARY_DIR "/bench/convert/fixtures";
  std::filesystem::create_directories(folder);
  EnsureMagickInitialised();
  return folder;
}

std::string PhotoJpeg(const std::string& folder) {
  return MakeOnce(folder + "/photo-4000x3000.jpg", "4000x3000", 90);
}

std::string ScreenPng(const std::string& folder) {
  return MakeOnce(folder + "/picture-640x480.png", "640x480", 0);
}

}  // namespace vellumark::bench
