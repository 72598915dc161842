// Files that are not regular files, for the tests that make sure no such source is ever opened:
// a FIFO, a socket, devices, and symbolic links to them.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vellumark::testsupport {

struct SpecialFile {
  std::string what;  // "FIFO", "link to a FIFO", ...
  std::string path;
};

// A folder of its own under the system's temporary folder holding one of each kind: a FIFO, a
// Unix socket, a block device where the system lets us make one, and symbolic links to the FIFO
// and to /dev/null; /dev/null itself stands for the character devices. Removed on destruction.
class SpecialFiles {
 public:
  SpecialFiles();
  ~SpecialFiles();
  SpecialFiles(const SpecialFiles&) = delete;
  SpecialFiles& operator=(const SpecialFiles&) = delete;

  const std::vector<SpecialFile>& all() const { return files_; }
  const std::string& fifo() const { return fifo_; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string fifo_;
  std::vector<SpecialFile> files_;
};

// Notices anyone opening a FIFO for reading. Opening a FIFO for reading waits until a writer
// comes; this watch keeps trying to open the write end without waiting, which succeeds only
// while a reader has it open. It then closes it again at once, so that the reader sees an empty
// file and goes on instead of hanging the test, and counts the reader.
class FifoReaderWatch {
 public:
  explicit FifoReaderWatch(std::string fifo_path);
  ~FifoReaderWatch();
  FifoReaderWatch(const FifoReaderWatch&) = delete;
  FifoReaderWatch& operator=(const FifoReaderWatch&) = delete;

  // How many times a reader had the FIFO open.
  int readers_seen() const { return readers_.load(); }

 private:
  void Watch();

  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<int> readers_{0};
  std::thread thread_;
};

}  // namespace vellumark::testsupport
