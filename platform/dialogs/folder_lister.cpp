#include "platform/dialogs/folder_lister.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/dialogs/file_name_text.h"

namespace platform::dialogs {
namespace {

using Clock = std::chrono::steady_clock;

// The first batch is small so that it arrives at once; later ones grow up to the largest size,
// and a batch is handed over early when it has been filling for a while.
constexpr std::size_t kFirstBatch = 64;
constexpr std::size_t kLargestBatch = 4096;
constexpr auto kBatchAge = std::chrono::milliseconds(15);

EntryKind KindOf(int dir_fd, const dirent& d) {
  if (d.d_type == DT_DIR) return EntryKind::Folder;
  if (d.d_type != DT_LNK && d.d_type != DT_UNKNOWN) return EntryKind::File;
  // Links are followed; a link whose target is gone is broken.
  struct stat target;
  if (fstatat(dir_fd, d.d_name, &target, 0) == 0) {
    return S_ISDIR(target.st_mode) ? EntryKind::Folder : EntryKind::File;
  }
  return d.d_type == DT_LNK ? EntryKind::BrokenLink : EntryKind::File;
}

}  // namespace

struct FolderLister::Shared {
  std::mutex mutex;
  std::vector<std::vector<FolderEntry>> waiting;
  bool finished = false;
  std::atomic<bool> stop{false};
  std::function<void()> ready;
  std::thread worker;

  // Hands a sorted batch over; tells the owner when the waiting list was empty.
  void Publish(std::vector<FolderEntry> batch, bool last) {
    std::sort(batch.begin(), batch.end(), EntryLess);
    bool was_empty;
    {
      std::lock_guard lock(mutex);
      was_empty = waiting.empty();
      if (!batch.empty()) waiting.push_back(std::move(batch));
      if (last) finished = true;
    }
    if (was_empty || last) ready();
  }

  void Read(DIR* dir) {
    const int fd = dirfd(dir);
    std::vector<FolderEntry> batch;
    std::size_t limit = kFirstBatch;
    Clock::time_point started = Clock::now();
    while (!stop.load(std::memory_order_relaxed)) {
      errno = 0;
      const dirent* d = readdir(dir);
      if (!d) break;
      const std::string_view name = d->d_name;
      if (name == "." || name == "..") continue;
      FolderEntry entry;
      entry.name = name;
      entry.display = DisplayName(name);
      entry.kind = KindOf(fd, *d);
      entry.hidden = name.front() == '.';
      batch.push_back(std::move(entry));
      if (batch.size() >= limit || Clock::now() - started >= kBatchAge) {
        Publish(std::move(batch), false);
        batch = {};
        limit = std::min(limit * 4, kLargestBatch);
        started = Clock::now();
      }
    }
    closedir(dir);
    Publish(std::move(batch), true);
  }
};

FolderLister::FolderLister(std::unique_ptr<Shared> shared) : shared_(std::move(shared)) {}

std::unique_ptr<FolderLister> FolderLister::Start(const std::string& folder,
                                                  std::function<void()> ready, int* error) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    if (error) *error = errno;
    return nullptr;
  }
  if (error) *error = 0;
  auto shared = std::make_unique<Shared>();
  shared->ready = std::move(ready);
  shared->worker = std::thread([raw = shared.get(), dir] { raw->Read(dir); });
  return std::unique_ptr<FolderLister>(new FolderLister(std::move(shared)));
}

FolderLister::~FolderLister() {
  shared_->stop = true;
  if (shared_->worker.joinable()) shared_->worker.join();
}

std::vector<std::vector<FolderEntry>> FolderLister::TakeBatches(bool* finished) {
  std::lock_guard lock(shared_->mutex);
  if (finished) *finished = shared_->finished;
  return std::exchange(shared_->waiting, {});
}

}  // namespace platform::dialogs
