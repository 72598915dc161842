// How long our conversion takes, next to ImageMagick's own convert command running the same
// recipe on the same file (what a user would otherwise pick) and the bare decode of the source
// (the floor no converter can beat), all measured in the same run. Then where our time goes.
//
//   convert_bench [RUNS]     (default 5 timed runs after one warm-up; medians are printed)
#include <Magick++.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/convert/bench_fixtures.h"
#include "bench/convert/stopwatch.h"
#include "convert/convert_to_eps2.h"
#include "convert/eps2_recipe.h"
#include "convert/gray_reduction.h"
#include "convert/recipe_blur.h"
#include "convert/safe_file_writer.h"

extern char** environ;

namespace {

using vellumark::ColourMode;
using vellumark::bench::ConvertCommandLine;
using vellumark::bench::Measure;
using vellumark::bench::Timing;

// The recipe on ImageMagick's command line.
void RunConvertCommand(const std::string& source, ColourMode mode, const std::string& output) {
  std::vector<std::string> argv = ConvertCommandLine(source, mode, output);
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the convert command failed on " + source);
  }
}

void ConvertOurs(const std::string& source, ColourMode mode) {
  const vellumark::ConversionReport report = vellumark::ConvertToEps2Detailed(source, mode);
  if (!report.written()) throw std::runtime_error(vellumark::ExplainFailure(report));
}

void Decode(const std::string& source) {
  Magick::Image image;
  image.read(source);
}

const char* ModeName(ColourMode mode) { return mode == ColourMode::kGray ? "gray" : "colour"; }

// Each step of our conversion timed on its own, in the order the conversion runs them.
void PrintSteps(const std::string& label, const std::string& source, ColourMode mode) {
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  auto start = Clock::now();
  Magick::Image image;
  image.read(source);
  const double read = since(start);
  start = Clock::now();
  image.density(Magick::Geometry("85x85"));
  image.page(Magick::Geometry("1684  2380"));
  image.scale(Magick::Geometry(595, 0));
  const double scale = since(start);
  start = Clock::now();
  if (mode == ColourMode::kGray) vellumark::ReduceToGray(image);
  const double quantize = since(start);
  start = Clock::now();
  vellumark::Blur(image, 0.35, 0.35);
  image.compressType(Magick::JPEGCompression);
  image.quality(75);
  const double blur = since(start);
  start = Clock::now();
  const std::string eps = vellumark::EncodeEps2(image);
  const double encode = since(start);
  start = Clock::now();
  vellumark::ReplaceFileContents(source + ".steps.EPS2", eps);
  const double save = since(start);
  std::printf("  %-22s %-6s  read %6.1f  scale %6.1f  quantize %6.1f  blur %6.1f  encode %5.1f  "
              "save %5.1f ms\n",
              label.c_str(), ModeName(mode), read, scale, quantize, blur, encode, save);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string folder = vellumark::bench::FixtureFolder();

  struct Source {
    std::string label;
    std::string path;
  };
  const std::vector<Source> sources{
      {"photo 4000x3000 JPEG", vellumark::bench::PhotoJpeg(folder)},
      {"picture 640x480 PNG", vellumark::bench::ScreenPng(folder)},
  };

  std::printf("Median of %d runs, milliseconds (fastest in brackets).\n\n", runs);
  std::printf("%-22s %-6s %17s %17s %17s %13s %12s\n", "source", "mode", "ours", "convert command",
              "bare decode", "ours/convert", "ours/decode");
  for (const Source& source : sources) {
    const Timing decode = Measure(runs, [&] { Decode(source.path); });
    for (ColourMode mode : {ColourMode::kGray, ColourMode::kColour}) {
      const Timing ours = Measure(runs, [&] { ConvertOurs(source.path, mode); });
      const Timing command =
          Measure(runs, [&] { RunConvertCommand(source.path, mode, folder + "/command.eps"); });
      std::printf("%-22s %-6s %8.1f (%6.1f) %8.1f (%6.1f) %8.1f (%6.1f) %13.2f %12.2f\n",
                  source.label.c_str(), ModeName(mode), ours.median_ms, ours.min_ms,
                  command.median_ms, command.min_ms, decode.median_ms, decode.min_ms,
                  ours.median_ms / command.median_ms, ours.median_ms / decode.median_ms);
    }
  }

  std::printf("\nWhere our time goes (one run each, after the runs above):\n");
  for (const Source& source : sources) {
    for (ColourMode mode : {ColourMode::kGray, ColourMode::kColour}) {
      PrintSteps(source.label, source.path, mode);
    }
  }
  return 0;
}
