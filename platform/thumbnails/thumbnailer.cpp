#include "platform/thumbnails/thumbnailer.h"

#include <algorithm>

#include "platform/thumbnails/file_uri.h"
#include "platform/thumbnails/picture_thumbnail.h"
#include "platform/thumbnails/thumbnail_pixels.h"

namespace platform::thumbnails {
namespace {

// This program's folder of failures in the shared cache: a newer version tries again.
constexpr const char* kProgram = "vellumark-" VELLUMARK_VERSION;

unsigned WorkerCount(unsigned asked) {
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  return asked == 0 ? cores : std::min(asked, cores);
}

// The thumbnail at the view's size; a stored thumbnail too broken to scale counts as none.
std::shared_ptr<const ThumbnailImage> ForView(const ThumbnailImage& thumbnail, int edge) {
  try {
    return std::make_shared<const ThumbnailImage>(FittedTo(thumbnail, edge));
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

Thumbnailer::Thumbnailer(ThumbnailerOptions options)
    : edge_(std::clamp(options.edge, 1, kLargeEdge)),
      cache_edge_(EdgeOf(CacheSizeFor(edge_))),
      on_ready_(std::move(options.on_ready)),
      on_decode_(std::move(options.on_decode)),
      memory_(options.memory_budget) {
  if (!options.cache_root.empty()) {
    shared_.emplace(options.cache_root, CacheSizeFor(edge_), kProgram);
  }
  const unsigned count = WorkerCount(options.workers);
  workers_.reserve(count);
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

Thumbnailer::~Thumbnailer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.clear();
    wanted_.clear();
    for (const auto& job : running_) job->cancelled = true;
  }
  work_arrived_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void Thumbnailer::Want(const std::vector<std::string>& paths, std::size_t visible) {
  {
    std::lock_guard lock(mutex_);
    pending_.clear();
    wanted_.clear();
    answered_.clear();
    wanted_.insert(paths.begin(), paths.end());
    std::erase_if(results_, [this](const ThumbnailResult& result) {
      return !wanted_.contains(result.path);
    });
    std::erase_if(previewed_, [this](const std::string& path) { return !wanted_.contains(path); });
    for (const auto& job : running_) {
      if (!wanted_.contains(job->path)) job->cancelled = true;
    }
    std::unordered_set<std::string> queued;
    std::vector<Task> decodes;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::string& path = paths[i];
      if (!queued.insert(path).second || AnswerComing(path)) continue;
      const bool on_screen = i < visible;
      if (on_screen && !previewed_.contains(path) && !PreviewRunning(path)) {
        pending_.push_back({path, TaskKind::kPreview});
      }
      decodes.push_back({path, on_screen ? TaskKind::kVisible : TaskKind::kAhead});
    }
    pending_.insert(pending_.end(), decodes.begin(), decodes.end());
  }
  work_arrived_.notify_all();
}

bool Thumbnailer::AnswerComing(const std::string& path) const {
  for (const ThumbnailResult& result : results_) {
    if (result.path == path && !result.provisional) return true;
  }
  for (const auto& job : running_) {
    if (job->path == path && !job->preview && !job->delivered && !job->cancelled) return true;
  }
  return false;
}

bool Thumbnailer::PreviewRunning(const std::string& path) const {
  return std::any_of(running_.begin(), running_.end(), [&](const auto& job) {
    return job->preview && job->path == path && !job->cancelled;
  });
}

std::vector<ThumbnailResult> Thumbnailer::TakeResults() {
  std::lock_guard lock(mutex_);
  woken_ = false;
  return std::exchange(results_, {});
}

bool Thumbnailer::Idle() const {
  std::lock_guard lock(mutex_);
  return pending_.empty() && running_.empty() && stores_.empty() && storing_ == 0;
}

ThumbnailStats Thumbnailer::Stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

std::deque<Thumbnailer::Task>::iterator Thumbnailer::NextTask() {
  // A file's own thumbnail waits while its camera's picture is looked for: that look may find
  // the thumbnail at hand and answer for it.
  return std::find_if(pending_.begin(), pending_.end(), [this](const Task& task) {
    return task.kind == TaskKind::kPreview || !PreviewRunning(task.path);
  });
}

void Thumbnailer::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_arrived_.wait(lock, [this] {
      return stopping_ || !stores_.empty() || NextTask() != pending_.end();
    });
    // Stopping, the thumbnails already made are still shared (a few, since they wait only for
    // the cells on screen).
    if (stopping_ && stores_.empty()) return;
    const auto next = NextTask();
    if (stopping_ || (!stores_.empty() && (next == pending_.end() || next->kind == TaskKind::kAhead))) {
      Store store = std::move(stores_.front());
      stores_.pop_front();
      ++storing_;
      lock.unlock();
      const bool stored = store.image ? shared_->Store(store.uri, store.stamp, *store.image)
                                      : shared_->StoreFailure(store.uri, store.stamp);
      lock.lock();
      --storing_;
      if (stored) ++stats_.stored;
      continue;
    }
    Task task = std::move(*next);
    pending_.erase(next);
    auto job = std::make_shared<Job>(std::move(task.path), task.kind == TaskKind::kPreview);
    running_.push_back(job);
    lock.unlock();
    if (job->preview) {
      Preview(*job);
    } else {
      Answer(*job);
    }
    lock.lock();
    std::erase(running_, job);
    // A file's own thumbnail may have waited for this one.
    if (job->preview) work_arrived_.notify_all();
  }
}

void Thumbnailer::Preview(Job& job) {
  const std::optional<FileStamp> stamp = StampOfReadableFile(job.path);
  if (!stamp) return;  // the file's own answer says so
  Image image;
  bool own = false;
  {
    std::lock_guard lock(mutex_);
    own = memory_.Find(job.path, *stamp, image);
    if (own) ++stats_.from_memory;
  }
  const std::string uri = FileUri(job.path);
  if (!own && shared_ && !shared_->Contains(job.path)) {
    if (const std::optional<ThumbnailImage> found = shared_->Find(uri, *stamp)) {
      image = ForView(*found, edge_);
      own = image != nullptr;
      if (own) {
        std::lock_guard lock(mutex_);
        ++stats_.from_shared_cache;
      }
    }
  }
  if (own) {
    // Its own answer was at hand: nothing is left to decode for it.
    {
      std::lock_guard lock(mutex_);
      std::erase_if(pending_, [&](const Task& task) { return task.path == job.path; });
    }
    Deliver(job, &*stamp, std::move(image));
    return;
  }
  const std::optional<ThumbnailImage> embedded = ReadEmbeddedThumbnail(job.path, edge_);
  if (!embedded) return;
  {
    std::lock_guard lock(mutex_);
    ++stats_.previews;
    previewed_.insert(job.path);
  }
  Deliver(job, nullptr, std::make_shared<const ThumbnailImage>(*embedded), true);
}

void Thumbnailer::Answer(Job& job) {
  const std::optional<FileStamp> stamp = StampOfReadableFile(job.path);
  if (!stamp) {
    // Nothing is remembered of a file that cannot be read: it may be readable next time.
    Deliver(job, nullptr, nullptr);
    return;
  }
  {
    std::unique_lock lock(mutex_);
    Image image;
    if (memory_.Find(job.path, *stamp, image)) {
      ++stats_.from_memory;
      lock.unlock();
      Deliver(job, nullptr, std::move(image));
      return;
    }
  }

  const std::string uri = FileUri(job.path);
  const bool shared = shared_ && !shared_->Contains(job.path);
  if (shared) {
    if (const std::optional<ThumbnailImage> found = shared_->Find(uri, *stamp)) {
      if (Image image = ForView(*found, edge_)) {
        {
          std::lock_guard lock(mutex_);
          ++stats_.from_shared_cache;
        }
        Deliver(job, &*stamp, std::move(image));
        return;
      }
    }
    if (shared_->HasFailure(uri, *stamp)) {
      {
        std::lock_guard lock(mutex_);
        ++stats_.failures;
      }
      Deliver(job, &*stamp, nullptr);
      return;
    }
  }
  Decode(job, *stamp, uri, shared);
}

void Thumbnailer::Decode(Job& job, const FileStamp& stamp, const std::string& uri, bool shared) {
  {
    std::lock_guard lock(mutex_);
    // Want marks every running job whose file it no longer wants.
    if (job.cancelled) return;
    ++stats_.decodes;
    if (on_decode_) on_decode_(job.path);
  }
  const PictureThumbnail read = ReadPictureThumbnail(job.path, cache_edge_, job.cancelled);
  Image image;
  if (read.outcome == PictureRead::kPicture) image = ForView(read.image, edge_);
  {
    std::lock_guard lock(mutex_);
    if (read.outcome == PictureRead::kCancelled) {
      ++stats_.cancelled;
      return;
    }
    if (!image) ++stats_.failures;
  }
  // The view gets its picture first; the shared cache is written once the cells on screen have
  // theirs.
  Deliver(job, &stamp, image);
  if (!shared) return;
  {
    std::lock_guard lock(mutex_);
    stores_.push_back({uri, stamp, image ? std::optional<ThumbnailImage>(read.image) : std::nullopt});
  }
  work_arrived_.notify_one();
}

void Thumbnailer::Deliver(Job& job, const FileStamp* stamp, Image image, bool provisional) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stamp != nullptr) memory_.Put(job.path, *stamp, image);
    job.delivered = true;
    // A file already answered (from the cache while it was being decoded) is not answered twice.
    const bool first = provisional || answered_.insert(job.path).second;
    if (!job.cancelled && first) {
      results_.push_back(ThumbnailResult{job.path, std::move(image), provisional});
      wake = !woken_;
      woken_ = true;
    }
  }
  if (wake && on_ready_) on_ready_();
}

}  // namespace platform::thumbnails
