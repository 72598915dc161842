// The recipe's blur on a picture of the recipe's size (595 x 446), ours against the image
// library's BlurImage, which gives the same pixels; colour, and gray as the gray reduction leaves
// it. Each run blurs a fresh copy whose pixels are already its own, so the copy is not timed.
#include <benchmark/benchmark.h>

#include <Magick++.h>

#include "convert/gray_reduction.h"
#include "convert/magick_setup.h"
#include "convert/recipe_blur.h"

namespace {

Magick::Image Picture(bool gray) {
  vellumark::EnsureMagickInitialised();
  Magick::Image picture;
  picture.size(Magick::Geometry(595, 446));
  picture.read("plasma:fractal");  // photo-like: smooth shading with fine texture
  if (gray) vellumark::ReduceToGray(picture);
  return picture;
}

template <typename Blur>
void Run(benchmark::State& state, Blur blur) {
  const Magick::Image source = Picture(state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    Magick::Image picture = source;
    picture.modifyImage();
    picture.getPixels(0, 0, 1, 1);  // the copy of the pixels happens here, untimed
    picture.syncPixels();
    state.ResumeTiming();
    blur(picture);
    benchmark::DoNotOptimize(picture.constImage());
  }
}

void BM_OwnBlur(benchmark::State& state) {
  Run(state, [](Magick::Image& p) { vellumark::Blur(p, 0.35, 0.35); });
}
void BM_LibraryBlur(benchmark::State& state) {
  Run(state, [](Magick::Image& p) { vellumark::BlurWithLibrary(p, 0.35, 0.35); });
}

BENCHMARK(BM_OwnBlur)->ArgName("gray")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryBlur)->ArgName("gray")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
