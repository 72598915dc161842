// An SVG of a desktop wallpaper's make (1920 x 1080, gradients, a few hundred translucent
// curves, a clip path and a blur) loaded and drawn 595 pixels wide, as the converter asks, and
// into a 128-pixel thumbnail; the load alone (our checks and librsvg's parse); the content
// sniff; and rsvg-convert -w 595 as a process, the floor a user knows. Times are wall-clock:
// librsvg works on a thread of its own, and rsvg-convert in a process of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "convert/svg_drawing.h"

namespace {

std::string Wallpaper() {
  std::string svg =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080">
<defs>
  <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#10204a"/><stop offset="1" stop-color="#5a8fd0"/>
  </linearGradient>
  <radialGradient id="glow"><stop offset="0" stop-color="#fff" stop-opacity="0.8"/>
    <stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>
  <clipPath id="lower"><rect y="540" width="1920" height="540"/></clipPath>
  <filter id="soft"><feGaussianBlur stdDeviation="12"/></filter>
</defs>
<rect width="1920" height="1080" fill="url(#sky)"/>
<circle cx="1400" cy="300" r="260" fill="url(#glow)" filter="url(#soft)"/>
<g clip-path="url(#lower)">
)svg";
  char curve[256];
  for (int i = 0; i < 300; ++i) {
    const double y = 300 + 2.5 * i;
    std::snprintf(curve, sizeof curve,
                  "<path d=\"M0 %.1f C480 %.1f 1440 %.1f 1920 %.1f\" fill=\"none\" "
                  "stroke=\"#%02x%02xff\" stroke-opacity=\"0.35\" stroke-width=\"3\"/>\n",
                  y, y - 200 * std::sin(i * 0.07), y + 180 * std::cos(i * 0.05), y + 40.0,
                  40 + i % 200, 80 + i % 150);
    svg += curve;
  }
  return svg + "</g>\n</svg>\n";
}

// The wallpaper in a file of its own for the whole run.
class WallpaperFile {
 public:
  WallpaperFile() {
    folder_ = (std::filesystem::temp_directory_path() / "vellumark-svg-bench-XXXXXX").string();
    if (mkdtemp(folder_.data()) == nullptr) std::abort();
    path_ = folder_ + "/wallpaper.svg";
    std::ofstream(path_) << Wallpaper();
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~WallpaperFile() {
    close(fd_);
    std::filesystem::remove_all(folder_);
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
  int fd_ = -1;
};

const WallpaperFile& File() {
  static const WallpaperFile file;
  return file;
}

void BM_LoadAndDraw(benchmark::State& state) {
  const std::size_t width = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    const vellumark::SvgDocument document = vellumark::SvgDocument::Load(File().fd(), File().path());
    const std::size_t height = vellumark::SvgHeightForWidth(document.natural_size(), width);
    benchmark::DoNotOptimize(document.Draw(width, height).rgba.data());
  }
}
BENCHMARK(BM_LoadAndDraw)->Arg(595)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(vellumark::SvgDocument::Load(File().fd(), File().path()));
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IsSvgDocument(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vellumark::IsSvgDocument(File().fd()));
}
BENCHMARK(BM_IsSvgDocument)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RsvgConvertProcess(benchmark::State& state) {
  const std::string command =
      "rsvg-convert -w 595 '" + File().path() + "' -o '" + File().path() + ".png'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("rsvg-convert failed");
  }
}
BENCHMARK(BM_RsvgConvertProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
