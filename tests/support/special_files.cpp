#include "tests/support/special_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace vellumark::testsupport {

namespace {

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + std::strerror(errno));
}

void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Require(fd >= 0, "socket");
  // The file stays once the socket is closed; that is all the tests need of it.
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  Require(bound, "bind " + path);
}

std::string MakeFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "vellumark-special-XXXXXX").string();
  Require(::mkdtemp(name.data()) != nullptr, "mkdtemp");
  return name;
}

}  // namespace

SpecialFiles::SpecialFiles() : folder_(MakeFolder()) {
  fifo_ = folder_ + "/pipe.png";
  Require(::mkfifo(fifo_.c_str(), 0644) == 0, "mkfifo " + fifo_);
  files_.push_back({"FIFO", fifo_});
  const std::string socket = folder_ + "/socket.png";
  MakeSocket(socket);
  files_.push_back({"socket", socket});
  files_.push_back({"character device", "/dev/null"});

  const std::string fifo_link = folder_ + "/pipe-link.jpg";
  Require(::symlink(fifo_.c_str(), fifo_link.c_str()) == 0, "symlink " + fifo_link);
  files_.push_back({"link to a FIFO", fifo_link});
  const std::string device_link = folder_ + "/null-link.jpg";
  Require(::symlink("/dev/null", device_link.c_str()) == 0, "symlink " + device_link);
  files_.push_back({"link to a character device", device_link});

  // A device of our own needs the right to make one (root outside a restricted container). Loop
  // device 0 reads as empty or fails, so even a faulty program under test never hangs on it.
  const std::string block = folder_ + "/disk.png";
  if (::mknod(block.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0) {
    files_.push_back({"block device", block});
  }
}

SpecialFiles::~SpecialFiles() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

FifoReaderWatch::FifoReaderWatch(std::string fifo_path)
    : path_(std::move(fifo_path)), thread_([this] { Watch(); }) {}

FifoReaderWatch::~FifoReaderWatch() {
  stop_ = true;
  thread_.join();
}

void FifoReaderWatch::Watch() {
  while (!stop_) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ++readers_;
      ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace vellumark::testsupport
