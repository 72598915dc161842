#include "bench/convert/bench_fixtures.h"

#include <unistd.h>

#include <Magick++.h>

#include <filesystem>

#include "convert/magick_setup.h"

namespace vellumark::bench {

namespace {

// A photo-like picture of `size` ("WxH"), the same for the same seed.
Magick::Image Plasma(const std::string& size, unsigned long seed) {
  EnsureMagickInitialised();
  Magick::SetRandomSeed(seed);
  Magick::Image picture;
  picture.size(size);
  picture.read("plasma:fractal");
  return picture;
}

std::string MakeOnce(const std::string& path, const char* size, int quality, int seed = 7,
                     std::size_t depth = 16) {
  if (std::filesystem::exists(path)) return path;
  Magick::Image picture = Plasma(size, seed);
  picture.quality(quality);
  picture.depth(depth);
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

std::string CameraJpeg(const std::string& folder, std::size_t width, std::size_t height,
                       unsigned seed) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string path = folder + "/camera-" + size + "-" + std::to_string(seed) + ".jpg";
  if (std::filesystem::exists(path)) return path;
  Magick::Image picture = Plasma(size, seed);
  picture.addNoise(Magick::GaussianNoise);
  picture.quality(92);
  picture.defineValue("jpeg", "sampling-factor", "2x2");
  picture.write(path);
  return path;
}

std::string ScreenPng(const std::string& folder) {
  return MakeOnce(folder + "/picture-640x480.png", "640x480", 0);
}

std::string PhotoPng(const std::string& folder) {
  return MakeOnce(folder + "/photo-600x400.png", "600x400", 0, 11, 8);
}

std::string LineDrawingPng(const std::string& folder) {
  const std::string path = folder + "/drawing-1200x900.png";
  if (std::filesystem::exists(path)) return path;
  EnsureMagickInitialised();
  Magick::Image drawing(Magick::Geometry(1200, 900), Magick::Color("white"));
  drawing.strokeAntiAlias(true);
  drawing.fillColor(Magick::Color("none"));
  const char* strokes[] = {"black", "black", "blue", "black", "red"};
  for (int i = 0; i < 40; ++i) {
    drawing.strokeColor(Magick::Color(strokes[i % 5]));
    drawing.strokeWidth(1 + i % 3);
    const double x = 30 + (i * 97) % 1100, y = 30 + (i * 53) % 800;
    if (i % 3 == 0) drawing.draw(Magick::DrawableCircle(x, y, x + 20 + i, y));
    if (i % 3 == 1) drawing.draw(Magick::DrawableRectangle(x, y, x + 60 + 2 * i, y + 40 + i));
    if (i % 3 == 2) drawing.draw(Magick::DrawableLine(x, y, 1170 - x / 2, 870 - y / 3));
  }
  drawing.strokeColor(Magick::Color("none"));
  drawing.fillColor(Magick::Color("black"));
  drawing.fontPointsize(28);
  drawing.draw(Magick::DrawableText(60, 860, "Figure 3: the apparatus, seen from above"));
  drawing.depth(8);
  drawing.write(path);
  return path;
}

std::vector<std::string> SmallPictures(const std::string& folder, int count) {
  std::filesystem::create_directories(folder + "/small");
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const std::string name = folder + "/small/picture-" + std::to_string(i) +
                             (i % 2 == 0 ? ".png" : ".jpg");
    paths.push_back(MakeOnce(name, "400x300", 90, 100 + i, 8));
  }
  return paths;
}

std::string ImageMagickConvert() {
  static const char kDebianName[] = "/usr/bin/convert-im6.q16";
  return access(kDebianName, X_OK) == 0 ? kDebianName : "convert";
}

std::vector<std::string> ConvertCommandLine(const std::string& source, ColourMode mode,
                                            const std::string& output) {
  std::vector<std::string> argv{ImageMagickConvert(), source, "-density", "85x85", "-scale", "595"};
  if (mode == ColourMode::kGray) argv.insert(argv.end(), {"-quantize", "Gray", "-colors", "256"});
  argv.insert(argv.end(), {"-blur", "0.35x0.35", "-compress", "jpeg", "-quality", "75",
                           "eps2:" + output});
  return argv;
}

}  // namespace vellumark::bench
