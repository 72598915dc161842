// Reading a folder without holding up the user interface: a worker thread reads the names,
// finds out which are folders (following links), sorts them in batches and hands the batches
// over; the owner takes them whenever it is told that some are ready. A small first batch comes
// at once, so that a large folder shows its first screen without waiting for the rest.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/folder_entry.h"

namespace platform::dialogs {

class FolderLister {
 public:
  // Opens `folder` for reading on the calling thread, so that a folder that cannot be read is
  // known at once: nullptr and `*error` set to the errno value then. `ready` is called on the
  // worker thread whenever the waiting batches go from none to some, and once at the end.
  static std::unique_ptr<FolderLister> Start(const std::string& folder, std::function<void()> ready,
                                             int* error);
  // Stops the worker and waits for it (it stops between two names).
  ~FolderLister();
  FolderLister(const FolderLister&) = delete;
  FolderLister& operator=(const FolderLister&) = delete;

  // Every batch waiting, each sorted by EntryLess. `*finished` tells whether the folder has
  // been read to its end (then nothing more will come).
  std::vector<std::vector<FolderEntry>> TakeBatches(bool* finished);

 private:
  struct Shared;
  explicit FolderLister(std::unique_ptr<Shared> shared);
  std::unique_ptr<Shared> shared_;
};

}  // namespace platform::dialogs
