// The large comparison of the streamed read of JPEG photos with the whole read: every file is
// converted both ways and the results must agree to the byte (title and date lines aside).
//
//   streamed_jpeg_sweep [--count N] [--seed S] [--largest SIDE] [--gray-every K] [--jobs J]
//                       [--list] [PATH...]
//
// Makes the table of every kind plus N JPEGs of random kinds (default 400, sides up to SIDE,
// default 3000), then takes every .jpg/.jpeg file under each PATH (real photos). Colour for every
// file, gray for every K-th (default 4). Prints a tally and each difference; exits with 1 when
// there is one. --list also prints each file with the way it was read.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "convert/magick_setup.h"
#include "tests/convert/jpeg_kinds.h"
#include "tests/convert/streamed_identity.h"
#include "tests/convert/test_folder.h"

namespace {

using vellumark::ColourMode;
namespace testing = vellumark::testing;

struct Options {
  std::size_t count = 400;
  std::uint32_t seed = 20;
  std::size_t largest = 3000;
  std::size_t gray_every = 4;
  unsigned jobs = 2;
  bool list = false;
  std::vector<std::string> paths;
};

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&] {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return std::strtoul(argv[++i], nullptr, 10);
    };
    if (arg == "--count") {
      options.count = value();
    } else if (arg == "--seed") {
      options.seed = static_cast<std::uint32_t>(value());
    } else if (arg == "--largest") {
      options.largest = std::max<std::size_t>(1, value());
    } else if (arg == "--gray-every") {
      options.gray_every = std::max<std::size_t>(1, value());
    } else if (arg == "--list") {
      options.list = true;
    } else if (arg == "--jobs") {
      options.jobs = std::max<unsigned>(1, static_cast<unsigned>(value()));
    } else {
      options.paths.push_back(arg);
    }
  }
  return options;
}

bool IsJpegName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jpg" || extension == ".jpeg";
}

// A source to compare: a file of ours (written when its turn comes) or a photo of someone else's.
struct Source {
  std::string label;
  std::string path;
  const testing::JpegKind* kind = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  vellumark::EnsureMagickInitialised();
  testing::TestFolder folder;

  std::vector<testing::JpegKind> kinds = testing::EveryJpegKind();
  const std::vector<testing::JpegKind> random =
      testing::RandomJpegKinds(options.count, options.seed, options.largest);
  kinds.insert(kinds.end(), random.begin(), random.end());
  std::vector<Source> sources;
  for (const testing::JpegKind& kind : kinds) {
    sources.push_back({kind.name, folder / (kind.name + ".jpg"), &kind});
  }
  for (const std::string& path : options.paths) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(
               path, std::filesystem::directory_options::skip_permission_denied, error)) {
        if (entry.is_regular_file(error) && IsJpegName(entry.path())) {
          sources.push_back({entry.path().string(), entry.path().string(), nullptr});
        }
      }
    } else {
      sources.push_back({path, path, nullptr});
    }
  }

  std::mutex lock;
  std::size_t streamed = 0;
  std::size_t whole = 0;
  std::size_t comparisons = 0;
  std::vector<std::string> differences;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < sources.size();) {
      const Source& source = sources[i];
      std::string problem;
      try {
        if (source.kind != nullptr) testing::WriteJpeg(source.path, *source.kind);
        const bool takes_stream = testing::TakesStreamedRead(source.path);
        std::vector<ColourMode> modes{ColourMode::kColour};
        if (i % options.gray_every == 0) modes.push_back(ColourMode::kGray);
        for (ColourMode mode : modes) {
          const std::string difference = testing::CompareReadings(source.path, mode);
          if (!difference.empty()) {
            problem += std::string(mode == ColourMode::kGray ? " gray: " : " colour: ") + difference;
          }
        }
        if (source.kind != nullptr) std::filesystem::remove(source.path);
        std::lock_guard guard(lock);
        ++(takes_stream ? streamed : whole);
        comparisons += modes.size();
        if (options.list) {
          std::printf("%s %s\n", takes_stream ? "streamed" : "whole   ", source.label.c_str());
        }
      } catch (const std::exception& error) {
        problem += std::string(" failed: ") + error.what();
      }
      if (!problem.empty()) {
        std::lock_guard guard(lock);
        differences.push_back(source.label + problem);
        std::fprintf(stderr, "DIFFERENT %s%s\n", source.label.c_str(), problem.c_str());
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < options.jobs; ++j) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();

  std::printf("%zu files (%zu generated, %zu others), %zu comparisons: %zu streamed, %zu read "
              "whole; %zu different\n",
              sources.size(), kinds.size(), sources.size() - kinds.size(), comparisons, streamed,
              whole, differences.size());
  return differences.empty() ? 0 : 1;
}
