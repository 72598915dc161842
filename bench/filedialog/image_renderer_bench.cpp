// How long the preview pane waits for DrawImageFile, and where the time goes: a 4000 × 3000
// JPEG, a 1200 × 900 PNG and a 640 × 480 BMP of the same photo-like picture, each drawn into a
// 276 × 276 box of a memory device context. For every picture the whole call is timed, then
// its three parts: reading (header look, decode), resizing to the fitted box, and copying (pixel
// fetch, BGRX conversion into a DIB section, blit). The JPEG is also timed as read whole, the
// way it would go without the reduced decode, and the pixel difference between the two ways is
// printed before the timings. Run with --benchmark_filter to pick; medians are reported.
#include <Magick++.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/magick_setup.h"
#include "filedialog/fit_and_centre.h"
#include "filedialog/image_renderer.h"
#include "filedialog/preview_bitmap.h"
#include "filedialog/preview_picture.h"
#include "platform/api.h"

namespace {

using namespace vellumark;

constexpr RECT kBox{0, 0, 276, 276};

struct Picture {
  std::string name;
  std::string path;
};

// The pictures, written once into a private temporary folder.
class Pictures {
 public:
  Pictures() {
    std::string pattern = std::filesystem::temp_directory_path() / "vellumark-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    EnsureMagickInitialised();
    MagickCore::SetRandomSecretKey(6);  // the same plasma every run
    Magick::Image photo;
    photo.size(Magick::Geometry(4000, 3000));
    photo.read("plasma:fractal");
    photo.quality(90);
    Write(photo, "jpeg_4000x3000", "photo.jpg");
    photo.resize(Magick::Geometry(1200, 900));
    Write(photo, "png_1200x900", "photo.png");
    photo.resize(Magick::Geometry(640, 480));
    Write(photo, "bmp_640x480", "photo.bmp");
  }
  ~Pictures() { std::filesystem::remove_all(folder_); }

  const std::vector<Picture>& All() const { return all_; }

 private:
  void Write(Magick::Image& image, const std::string& name, const std::string& file) {
    const std::string path = folder_ + "/" + file;
    image.write(path);
    all_.push_back({name, path});
  }

  std::string folder_;
  std::vector<Picture> all_;
};

// A memory device context with a 276 × 276 DIB section selected, standing in for the pane.
class Target {
 public:
  Target() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 276, -276, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    if (dc_ == nullptr || bitmap_ == nullptr || previous_ == nullptr) std::abort();
  }
  ~Target() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

RECT Fitted(const PreviewPicture& picture) {
  return FitAndCentre(kBox, picture.columns, picture.rows);
}

void RegisterFor(const Picture& p, const Target& target) {
  const std::string& path = p.path;
  const HDC dc = target.Dc();
  const auto reg = [&](const std::string& what, auto body) {
    benchmark::RegisterBenchmark((what + "/" + p.name).c_str(), body)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->MinTime(0.3);
  };

  reg("DrawImageFile", [path, dc](benchmark::State& state) {
    for (auto _ : state) {
      if (DrawImageFile(path.c_str(), dc, &kBox) != 1) state.SkipWithError("not drawn");
    }
  });
  reg("1_Read", [path](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadPreviewPicture(SourceFile::Open(path), kBox));
  });
  reg("2_Resize", [path](benchmark::State& state) {
    const PreviewPicture picture = ReadPreviewPicture(SourceFile::Open(path), kBox);
    for (auto _ : state) benchmark::DoNotOptimize(ResizedCopy(picture, Fitted(picture)));
  });
  reg("3_Copy", [path, dc](benchmark::State& state) {
    const PreviewPicture picture = ReadPreviewPicture(SourceFile::Open(path), kBox);
    const RECT fitted = Fitted(picture);
    const Magick::Image resized = ResizedCopy(picture, fitted);
    for (auto _ : state) BlitPreviewBitmap(resized, dc, fitted.left, fitted.top);
  });

  if (p.name.rfind("jpeg", 0) != 0) return;
  // The same JPEG decoded whole, as the image constructor reads it.
  reg("WholeDecode_Draw", [path, dc](benchmark::State& state) {
    for (auto _ : state) {
      const Magick::Image image(path);
      DrawImageFitted(&image, dc, kBox);
    }
  });
  reg("WholeDecode_1_Read", [path](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Magick::Image(path));
  });
  reg("WholeDecode_2_Resize", [path](benchmark::State& state) {
    const PreviewPicture picture = WholePicture(Magick::Image(path));
    for (auto _ : state) benchmark::DoNotOptimize(ResizedCopy(picture, Fitted(picture)));
  });
}

// How far the preview from the reduced decode is from the one from the whole decode.
void PrintReducedDecodeDifference(const Picture& jpeg) {
  const PreviewPicture reduced = ReadPreviewPicture(SourceFile::Open(jpeg.path), kBox);
  const PreviewPicture whole = WholePicture(Magick::Image(jpeg.path));
  const Magick::Image a = ResizedCopy(reduced, Fitted(reduced));
  const Magick::Image b = ResizedCopy(whole, Fitted(whole));
  if (a.columns() != b.columns() || a.rows() != b.rows()) {
    std::printf("reduced decode: size differs (%zux%zu vs %zux%zu)\n", a.columns(), a.rows(),
                b.columns(), b.rows());
    return;
  }
  const std::size_t n = a.columns() * a.rows();
  const Magick::PixelPacket* pa = a.getConstPixels(0, 0, a.columns(), a.rows());
  const Magick::PixelPacket* pb = b.getConstPixels(0, 0, b.columns(), b.rows());
  double sum = 0, squares = 0;
  int largest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (auto channel : {&Magick::PixelPacket::red, &Magick::PixelPacket::green,
                         &Magick::PixelPacket::blue}) {
      const int d = std::abs(pa[i].*channel / 257 - pb[i].*channel / 257);
      sum += d;
      squares += static_cast<double>(d) * d;
      largest = std::max(largest, d);
    }
  }
  const double count = 3.0 * n;
  std::printf(
      "%s reduced decode %zux%zu (of %zux%zu) -> %zux%zu; against the whole decode: "
      "mean |difference| %.3f, largest %d (of 255), PSNR %.1f dB\n",
      jpeg.name.c_str(), reduced.image.columns(), reduced.image.rows(), reduced.columns,
      reduced.rows, a.columns(), a.rows(), sum / count, largest,
      10 * std::log10(255.0 * 255.0 / (squares / count)));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Pictures pictures;
  const Target target;
  PrintReducedDecodeDifference(pictures.All().front());
  for (const Picture& p : pictures.All()) RegisterFor(p, target);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
