// What a thumbnail costs, and how fast a folder of large photos fills a file view's cells.
//   1. One thumbnail (128 px) of a 4000 × 3000 JPEG, a 1200 × 900 PNG and a 2000 × 1500 TIFF of
//      the same photo-like picture: read and scaled, stored in the shared cache, read back from
//      it; and the JPEG read whole, the way it would go without libjpeg's reduced decode.
//   2. A folder of 100 photo-like 4000 × 3000 JPEGs through the thumbnailer with its default
//      workers: cold (empty cache), warm (a new thumbnailer on the cache the cold run filled,
//      as on the next visit) and from memory (the same thumbnailer asked again). Printed: the
//      time until the first 20 and 40 files (a screen or two of cells) and all 100 are answered.
// The pictures are made once and kept in the build folder; caches go to a temporary folder.
//   thumbnail_bench [runs]      runs per single-thumbnail figure (median printed; default 7)
#include <Magick++.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/convert/stopwatch.h"
#include "bench/support/process_usage.h"
#include "bench/thumbnails/photo_folder.h"
#include "convert/magick_setup.h"
#include "platform/thumbnails/file_stamp.h"
#include "platform/thumbnails/file_uri.h"
#include "platform/thumbnails/picture_thumbnail.h"
#include "platform/thumbnails/shared_cache.h"
#include "platform/thumbnails/thumbnailer.h"

namespace {

using namespace platform::thumbnails;
using Clock = std::chrono::steady_clock;

constexpr int kEdge = 128;

std::string TemporaryFolder() {
  std::string pattern = std::filesystem::temp_directory_path() / "vellumark-thumbs-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// The median wall time of `runs` runs, and the CPU time of one run on average (on a busy
// machine the CPU time says more).
struct Cost {
  double wall_ms = 0;
  double cpu_ms = 0;
};

Cost Measure(int runs, const std::function<void()>& work) {
  const double cpu_before = vellumark::bench::CpuSeconds();
  const auto timing = vellumark::bench::Measure(runs, work);
  const double cpu = vellumark::bench::CpuSeconds() - cpu_before;
  return {timing.median_ms, cpu * 1000 / (runs + 1)};  // Measure runs once more to warm up
}

void OneThumbnail(const std::string& name, const std::string& path, int runs,
                  const std::string& root) {
  const std::atomic<bool> not_cancelled{false};
  PictureThumbnail made;
  const Cost read = Measure(runs, [&] { made = ReadPictureThumbnail(path, kEdge, not_cancelled); });
  if (made.outcome != PictureRead::kPicture) std::abort();

  const SharedThumbnailCache cache(root, CacheSize::kNormal, "vellumark-bench");
  const std::string uri = FileUri(path);
  const FileStamp stamp = *StampOfReadableFile(path);
  const Cost store = Measure(runs, [&] { cache.Store(uri, stamp, made.image); });
  const Cost found = Measure(runs, [&] {
    if (!cache.Find(uri, stamp)) std::abort();
  });
  std::printf("%-16s read+scale %6.1f ms (CPU %6.1f)   store %4.1f ms (CPU %4.1f)   "
              "from cache %4.1f ms (CPU %4.1f)   %dx%d\n",
              name.c_str(), read.wall_ms, read.cpu_ms, store.wall_ms, store.cpu_ms, found.wall_ms,
              found.cpu_ms, made.image.width, made.image.height);
}

void WholeJpeg(const std::string& path, int runs) {
  const Cost whole = Measure(runs, [&] {
    Magick::Image image(path);
    image.resize(Magick::Geometry(kEdge, kEdge));
  });
  std::printf("%-16s read whole and resized, without the reduced decode: %6.1f ms (CPU %6.1f)\n",
              "jpeg_4000x3000", whole.wall_ms, whole.cpu_ms);
}

// Times a folder through one Want: when the first 20, the first 40 and all files are answered.
class FolderRun {
 public:
  explicit FolderRun(const std::vector<std::string>& paths) : paths_(paths) {}

  std::function<void()> Waker() {
    return [this] {
      std::lock_guard lock(mutex_);
      woken_ = true;
      wake_.notify_all();
    };
  }

  void Run(Thumbnailer& thumbnailer, const char* what) {
    std::unordered_map<std::string, double> answered;
    const double cpu_before = vellumark::bench::CpuSeconds();
    const auto start = Clock::now();
    thumbnailer.Want(paths_);
    std::size_t pictures = 0;
    while (answered.size() < paths_.size()) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return woken_; });
        woken_ = false;
      }
      const double now = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      for (const ThumbnailResult& result : thumbnailer.TakeResults()) {
        answered.emplace(result.path, now);
        if (result.image) ++pictures;
      }
    }
    const double cpu = vellumark::bench::CpuSeconds() - cpu_before;
    std::printf("%-22s first 20: %7.0f ms   first 40: %7.0f ms   all %zu: %7.0f ms   "
                "(%zu pictures, CPU %.2f s)\n",
                what, UntilFirst(answered, 20), UntilFirst(answered, 40), paths_.size(),
                UntilFirst(answered, paths_.size()), pictures, cpu);
  }

 private:
  double UntilFirst(const std::unordered_map<std::string, double>& answered,
                    std::size_t count) const {
    double latest = 0;
    for (std::size_t i = 0; i < count && i < paths_.size(); ++i) {
      latest = std::max(latest, answered.at(paths_[i]));
    }
    return latest;
  }

  const std::vector<std::string>& paths_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

void Folder(const std::vector<std::string>& paths, const std::string& root) {
  FolderRun run(paths);
  ThumbnailerOptions options;
  options.edge = kEdge;
  options.cache_root = root;
  options.on_ready = run.Waker();
  ThumbnailStats cold_stats;
  {
    Thumbnailer cold(options);
    run.Run(cold, "cold (empty cache)");
    run.Run(cold, "again, from memory");
    cold_stats = cold.Stats();
  }
  Thumbnailer warm(options);
  run.Run(warm, "warm (next visit)");
  const ThumbnailStats warm_stats = warm.Stats();
  std::printf("decodes cold %zu, warm %zu; from the shared cache warm %zu\n", cold_stats.decodes,
              warm_stats.decodes, warm_stats.from_shared_cache);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  vellumark::EnsureMagickInitialised();
  const std::string data = VELLUMARK_BINARY_DIR "/bench-data/thumbnails";
  const std::string cache = TemporaryFolder();
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);  // never the real user's cache

  using vellumark::bench::PhotoLike;
  const std::string jpeg = PhotoLike(data, "photo-4000x3000.jpg", 4000, 3000);
  std::printf("One thumbnail (%d px), median of %d runs, %u cores:\n", kEdge, runs,
              std::thread::hardware_concurrency());
  OneThumbnail("jpeg_4000x3000", jpeg, runs, cache + "/single");
  OneThumbnail("png_1200x900", PhotoLike(data, "photo-1200x900.png", 1200, 900), runs,
               cache + "/single");
  OneThumbnail("tiff_2000x1500", PhotoLike(data, "photo-2000x1500.tif", 2000, 1500), runs,
               cache + "/single");
  WholeJpeg(jpeg, runs);

  const std::vector<std::string> photos = vellumark::bench::PhotoFolder(data, 100);
  std::printf("\nA folder of %zu photo-like 4000x3000 JPEGs:\n", photos.size());
  Folder(photos, cache + "/folder");
  std::filesystem::remove_all(cache);
  return 0;
}
