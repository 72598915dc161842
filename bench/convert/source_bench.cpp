// What each kind of source costs on its way to the EPS: the one look at the source that decides
// what it holds, and the whole conversion, for a camera photo stored upright and stored turned
// (streamed, and read whole), print pictures (CMYK) with and without a colour profile, a
// multi-page scan, an icon file and an SVG drawing (Google Benchmark).
#include <benchmark/benchmark.h>

#include <Magick++.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/convert/bench_fixtures.h"
#include "convert/convert_to_eps2.h"
#include "convert/source_file.h"

namespace {

using vellumark::ColourMode;
using vellumark::ConversionReport;
using vellumark::SourceFile;
using vellumark::SourceReading;

// An Exif block that says "turn a quarter clockwise to view", as phones write it.
std::string WithOrientationSix(const std::string& jpeg) {
  const std::string tiff = std::string("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
  const std::string block = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = block.size() + 2;
  return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
         static_cast<char>(length & 0xFF) + block + jpeg.substr(2);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spill(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The sources, made once in the fixture folder.
struct Sources {
  std::string upright, turned, cmyk, cmyk_profile, scan, icon, drawing;

  Sources() {
    const std::string folder = vellumark::bench::FixtureFolder();
    upright = vellumark::bench::CameraJpeg(folder, 4000, 3000, 1);
    turned = folder + "/turned.jpg";
    if (!std::ifstream(turned)) Spill(turned, WithOrientationSix(Slurp(upright)));
    cmyk = folder + "/cmyk.jpg";
    cmyk_profile = folder + "/cmyk_profile.jpg";
    const std::string profiles = "/usr/share/color/icc/ghostscript/";
    if (!std::ifstream(cmyk_profile)) {
      Magick::Image photo(upright);
      photo.resize(Magick::Geometry(2000, 1500));
      Magick::Image plain = photo;
      plain.colorSpace(Magick::CMYKColorspace);
      plain.write(cmyk);
      const std::string srgb = Slurp(profiles + "srgb.icc");
      const std::string press = Slurp(profiles + "default_cmyk.icc");
      photo.profile("ICC", Magick::Blob(srgb.data(), srgb.size()));
      photo.profile("ICC", Magick::Blob(press.data(), press.size()));
      photo.write(cmyk_profile);
    }
    scan = folder + "/scan.tif";
    if (!std::ifstream(scan)) {
      std::vector<Magick::Image> pages(12, Magick::Image(Magick::Geometry(2480, 3508), "white"));
      Magick::writeImages(pages.begin(), pages.end(), scan);
    }
    icon = folder + "/app.ico";
    if (!std::ifstream(icon)) {
      std::vector<Magick::Image> sizes;
      for (int side : {16, 32, 48, 256}) {
        sizes.emplace_back(Magick::Geometry(side, side), "#3060C0");
      }
      Magick::writeImages(sizes.begin(), sizes.end(), icon);
    }
    drawing = folder + "/wallpaper.svg";
    if (!std::ifstream(drawing)) {
      std::string svg =
          "<svg xmlns='http://www.w3.org/2000/svg' width='1920' height='1080'><defs>"
          "<linearGradient id='g' x2='1' y2='1'><stop offset='0' stop-color='#103050'/>"
          "<stop offset='1' stop-color='#30a080'/></linearGradient></defs>"
          "<rect width='1920' height='1080' fill='url(#g)'/>";
      for (int i = 0; i < 60; ++i) {
        svg += "<polygon opacity='0.3' fill='#40c0a0' points='" + std::to_string(i * 31 % 1900) +
               ",0 " + std::to_string(i * 57 % 1900) + ",1080 " + std::to_string(i * 83 % 1900) +
               ",500'/>";
      }
      Spill(drawing, svg + "</svg>");
    }
  }
};

const Sources& TheSources() {
  static const Sources sources;
  return sources;
}

void Identify(benchmark::State& state, const std::string Sources::*source) {
  const std::string& path = TheSources().*source;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SourceFile::Open(path, vellumark::PageCount::kCounted).kind());
  }
}

void Convert(benchmark::State& state, const std::string Sources::*source, SourceReading reading) {
  const std::string& path = TheSources().*source;
  for (auto _ : state) {
    const ConversionReport report =
        vellumark::ConvertToEps2WithReading(path, ColourMode::kColour, reading);
    if (!report.written()) state.SkipWithError(vellumark::ExplainFailure(report).c_str());
  }
  std::remove((path + ".EPS2").c_str());
}

}  // namespace

constexpr SourceReading kStreamed = SourceReading::kStreamedWhereExact;
constexpr SourceReading kWhole = SourceReading::kWhole;

BENCHMARK_CAPTURE(Identify, upright_photo, &Sources::upright);
BENCHMARK_CAPTURE(Identify, turned_photo, &Sources::turned);
BENCHMARK_CAPTURE(Identify, cmyk, &Sources::cmyk);
BENCHMARK_CAPTURE(Identify, scan_12_pages, &Sources::scan);
BENCHMARK_CAPTURE(Identify, icon, &Sources::icon);
BENCHMARK_CAPTURE(Identify, drawing, &Sources::drawing);

BENCHMARK_CAPTURE(Convert, upright_photo_streamed, &Sources::upright, kStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, turned_photo_streamed, &Sources::turned, kStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, turned_photo_whole, &Sources::turned, kWhole)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, cmyk_without_profile, &Sources::cmyk, kStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, cmyk_with_profile, &Sources::cmyk_profile, kStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, scan_12_pages, &Sources::scan, kStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, icon, &Sources::icon, kStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, drawing, &Sources::drawing, kStreamed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
