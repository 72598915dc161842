#include "convert/pending_outputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>

namespace vellumark {

namespace {

// Creation, renaming and the stop all happen under one lock, so that a stop never falls between
// a temporary's creation and its registration, nor halfway through a rename.
struct Registry {
  std::mutex mutex;
  std::set<std::string> pending;  // guarded by mutex
  std::size_t converted = 0;      // guarded by mutex
  bool stopped = false;           // guarded by mutex
};

Registry& TheRegistry() {
  // Never destroyed: a worker may still be writing while the program exits.
  static Registry* registry = new Registry;
  return *registry;
}

// A hidden name that no other writer picks: the random part is retried on a clash.
std::string TemporaryName(const std::string& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = folder + "/.vellumark-";
  for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof(kLetters) - 1)];
  return name + ".tmp";
}

}  // namespace

int CreatePendingTemporary(const std::string& folder, mode_t mode, std::string& name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.stopped) {
    errno = ECANCELED;
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(folder);
    // The kernel applies the umask (and any default ACL) as for any new file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      registry.pending.insert(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

int CommitPendingTemporaries(const std::vector<PendingRename>& renames, bool completes_conversion,
                             std::size_t& failed) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  int error = registry.stopped ? ECANCELED : 0;
  failed = 0;
  for (std::size_t i = 0; i < renames.size(); ++i) {
    const PendingRename& rename = renames[i];
    if (error == 0 && ::rename(rename.temporary.c_str(), rename.path.c_str()) != 0) {
      error = errno;
      failed = i;
    }
    if (error != 0) ::unlink(rename.temporary.c_str());
    registry.pending.erase(rename.temporary);
  }
  if (error == 0 && completes_conversion) ++registry.converted;
  return error;
}

void DiscardPendingTemporary(const std::string& temporary) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  ::unlink(temporary.c_str());
  registry.pending.erase(temporary);
}

std::size_t StopOutputs() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.stopped = true;
  for (const std::string& name : registry.pending) ::unlink(name.c_str());
  registry.pending.clear();
  return registry.converted;
}

bool OutputsStopped() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.stopped;
}

}  // namespace vellumark
