// Thumbnails for a file view, made on worker threads so that the view's thread never decodes a
// picture. Start here: the view says which files it wants, nearest first (Want), is told when
// results wait (on_ready) and takes them on its own thread (TakeResults). Below it:
// picture_thumbnail.h decodes, shared_cache.h shares with the desktop, memory_cache.h keeps
// what this view has seen.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/thumbnails/file_stamp.h"
#include "platform/thumbnails/memory_cache.h"
#include "platform/thumbnails/shared_cache.h"
#include "platform/thumbnails/thumbnail_image.h"

namespace platform::thumbnails {

// One file's answer.
struct ThumbnailResult {
  std::string path;
  // Null when the file holds no picture the library reads, or cannot be read: the view shows
  // the file's icon.
  std::shared_ptr<const ThumbnailImage> image;
  // True when `image` (then never null) is the small picture a camera wrote into the file, to
  // show until the file's own answer comes, which always follows.
  bool provisional = false;
};

// What the thumbnailer has done so far, for tests and benchmarks.
struct ThumbnailStats {
  std::size_t decodes = 0;           // pictures read from their files
  std::size_t from_memory = 0;       // answers this thumbnailer already had
  std::size_t from_shared_cache = 0; // thumbnails found in the shared cache
  std::size_t failures = 0;          // files found to hold no picture (read or remembered)
  std::size_t cancelled = 0;         // reads stopped because their file was no longer wanted
  std::size_t stored = 0;            // thumbnails and failures written to the shared cache
  std::size_t previews = 0;          // cameras' small pictures handed over to show meanwhile
};

struct ThumbnailerOptions {
  // The square thumbnails are fitted into, in pixels (1 to 256): at most 128 uses the shared
  // cache's normal size, more its large size.
  int edge = kNormalEdge;
  // Worker threads: 0 for one per core, and never more than the cores.
  unsigned workers = 0;
  // The shared cache's folder; empty to keep thumbnails in memory only.
  std::string cache_root = ThumbnailCacheRoot();
  // How much pixel memory the thumbnails kept for the thumbnailer's life may take.
  std::size_t memory_budget = std::size_t{96} << 20;
  // Called on a worker thread when results wait and none were waiting since the last
  // TakeResults; it should only wake the view's thread (post it a message).
  std::function<void()> on_ready;
  // Called on a worker thread just before a picture is read from its file, with the
  // thumbnailer's lock held: it must not call the thumbnailer. For tests and benchmarks.
  std::function<void(const std::string& path)> on_decode;
};

// Owns its workers; the destructor stops them, cutting short any read in progress, once the
// thumbnails already made are written to the shared cache.
class Thumbnailer {
 public:
  explicit Thumbnailer(ThumbnailerOptions options);
  ~Thumbnailer();
  Thumbnailer(const Thumbnailer&) = delete;
  Thumbnailer& operator=(const Thumbnailer&) = delete;

  // Replaces what is wanted: thumbnails of `paths` (absolute), made in this order; visible
  // cells first. Files no longer wanted are dropped before they start, a read in progress for
  // one is cut short, and their answers are not handed over. Each wanted file is answered once
  // per call: an answer already waiting, or on its way from a worker, counts. Never blocks on
  // a worker's reading.
  // The first `visible` paths are the cells on screen: before any picture is decoded, each of
  // them that carries a camera's small picture gets it as a provisional answer (once while it
  // stays wanted), and the shared cache is written only once they all have their own answers.
  void Want(const std::vector<std::string>& paths, std::size_t visible = 0);

  // The answers that wait, in the order they were made; for files still wanted only.
  std::vector<ThumbnailResult> TakeResults();

  // Whether every wanted file has been answered and no worker is busy.
  bool Idle() const;

  ThumbnailStats Stats() const;
  int edge() const { return edge_; }

 private:
  using Image = std::shared_ptr<const ThumbnailImage>;

  // What a worker does for one file, in order of urgency: the camera's picture of a cell on
  // screen, the picture of a cell on screen, the picture of a cell further off.
  enum class TaskKind { kPreview, kVisible, kAhead };
  struct Task {
    std::string path;
    TaskKind kind;
  };

  // One file a worker is answering.
  struct Job {
    Job(std::string job_path, bool job_preview) : path(std::move(job_path)), preview(job_preview) {}
    const std::string path;
    const bool preview;                  // only the camera's picture is looked for
    std::atomic<bool> cancelled{false};  // set once the file is no longer wanted
    bool delivered = false;              // guarded by mutex_
  };

  // A decoded thumbnail (or a failure) waiting to be written to the shared cache.
  struct Store {
    std::string uri;
    FileStamp stamp;
    std::optional<ThumbnailImage> image;  // none: the file holds no picture
  };

  void Work();
  // Answers from what is already at hand, else with the camera's picture.
  void Preview(Job& job);
  // Finds or makes the file's thumbnail and hands it over, unless the job is cancelled first.
  void Answer(Job& job);
  void Decode(Job& job, const FileStamp& stamp, const std::string& uri, bool shared);
  // Remembers the answer (unless `stamp` is null) and hands it over if the file is still
  // wanted and not answered yet, waking the view when nothing was waiting. A provisional answer
  // is handed over but not remembered.
  void Deliver(Job& job, const FileStamp* stamp, Image image, bool provisional = false);
  // The first task a worker may start, or the end; the shared cache is written before it only
  // once it is not for a cell on screen. Called with mutex_ held.
  std::deque<Task>::iterator NextTask();
  // Whether an answer for `path` waits or is on its way. Called with mutex_ held.
  bool AnswerComing(const std::string& path) const;
  // Whether a worker is looking for `path`'s camera picture. Called with mutex_ held.
  bool PreviewRunning(const std::string& path) const;

  const int edge_;
  const int cache_edge_;
  const std::function<void()> on_ready_;
  const std::function<void(const std::string&)> on_decode_;
  std::optional<SharedThumbnailCache> shared_;

  mutable std::mutex mutex_;
  std::condition_variable work_arrived_;
  std::deque<Task> pending_;                        // guarded by mutex_
  std::deque<Store> stores_;                        // guarded by mutex_
  int storing_ = 0;                                 // stores being written; guarded by mutex_
  std::unordered_set<std::string> wanted_;          // guarded by mutex_
  std::unordered_set<std::string> previewed_;       // wanted files given a provisional answer
  std::unordered_set<std::string> answered_;        // wanted files given their own answer since
                                                    // the last Want; guarded by mutex_
  std::vector<std::shared_ptr<Job>> running_;       // guarded by mutex_
  std::vector<ThumbnailResult> results_;            // guarded by mutex_
  bool woken_ = false;                              // guarded by mutex_
  bool stopping_ = false;                           // guarded by mutex_
  MemoryCache memory_;                              // guarded by mutex_
  ThumbnailStats stats_;                            // guarded by mutex_
  std::vector<std::thread> workers_;
};

}  // namespace platform::thumbnails
