/*
 * Keeps the emulated nodes and a table of the open descriptors on them, under one mutex for the
 * process. Opening a node puts an eventfd into the table; ioctl, mmap, poll and close find their
 * handle there by its number. Unplugging is noticed when a call comes in: the marker file is
 * compared with the last known state, and a change to unplugged raises the device's generation. A
 * handle remembers the generation it was opened in, so it stays lost even after the camera is
 * plugged in again.
 */
#include "tests/fake_webcam/fake_device.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "tests/fake_webcam/camera_model.h"
#include "tests/fake_webcam/fake_state.h"
#include "tests/fake_webcam/real_calls.h"

namespace fake_webcam {
namespace {

constexpr int kVideoMajor = 81;
// Descriptors below this are looked up without the mutex; the camera refuses higher ones.
constexpr int kMaxDescriptor = 1 << 16;
std::atomic<bool> is_camera_fd[kMaxDescriptor];

std::string SharedFile(const char* name) { return Options().shared_dir + "/" + name; }

}  // namespace

State& TheState() {
  // The state is never deleted, so calls that come while the process is exiting still find it.
  static State* state = [] {
    auto* s = new State;
    for (int i = 0; i < 2; ++i) {
      s->devices[i].number = i;
      s->devices[i].metadata = i == 1;
      // Each node starts with a complete format, so the current one can be read before a program
      // has set any.
      v4l2_pix_format wanted{};
      wanted.pixelformat = PixelCodes().front();
      wanted.width = 640;
      wanted.height = 480;
      s->devices[i].format = AdjustFormat(wanted);
    }
    return s;
  }();
  return *state;
}

// The callers here hold the state's mutex. Work is done only when the marker file's presence has
// changed; plugging in again just clears the flag and leaves the generation as it is.
void RefreshPlug(Device& d) {
  if (Options().shared_dir.empty()) return;
  const bool unplugged = access(SharedFile("unplugged").c_str(), F_OK) == 0;
  if (unplugged == d.unplugged) return;
  d.unplugged = unplugged;
  if (!unplugged) return;
  ++d.generation;
  // Comes before the wake-up: stopping takes the finished buffers' counts off the owner's eventfd,
  // and the count written afterwards has to remain for pollers to see.
  StopStream(d);
  // Pollers wake and find the error; a blocked DQBUF returns.
  if (d.owner) eventfd_write(d.owner->fd, 1);
  d.frame_done.notify_all();
}

bool Stalled() {
  return !Options().shared_dir.empty() && access(SharedFile("stalled").c_str(), F_OK) == 0;
}

bool Lost(Handle& h) {
  RefreshPlug(*h.device);
  return h.generation != h.device->generation;
}

// An owner in this process settles the question; the lock file is asked only when there is none.
// The answer holds for this moment only, so Allocate still takes the lock itself and can fail.
bool HeldByAnother(Device& d, const Handle& h) {
  if (d.owner) return d.owner != &h;
  if (Options().shared_dir.empty()) return false;
  // No one here holds it: another process may.
  const std::string path = SharedFile(("video" + std::to_string(d.number) + ".lock").c_str());
  const int fd = real::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Trying for the lock without waiting shows whether someone has it. If the attempt succeeds, the
  // close below gives the lock up again.
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  real::close(fd);
  return held;
}

int NodeNumber(const char* path) {
  if (!path) return -1;
  if (std::strcmp(path, "/dev/video0") == 0) return 0;
  if (std::strcmp(path, "/dev/video1") == 0) return 1;
  return -1;
}

// The number indexes the device array, so it must be 0 or 1; NodeNumber's -1 has to be sorted out
// before.
bool NodePresent(int number) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  Device& d = s.devices[number];
  RefreshPlug(d);
  return !d.unplugged;
}

void FillNodeStat(int number, struct stat* out) {
  std::memset(out, 0, sizeof(*out));
  out->st_dev = makedev(0, 5);
  // Each node has its own inode number, since two paths with the same device and inode count as
  // one file.
  out->st_ino = 600 + static_cast<ino_t>(number);
  out->st_mode = S_IFCHR | 0660;
  out->st_nlink = 1;
  out->st_gid = 44;  // "video"
  out->st_rdev = makedev(kVideoMajor, number);
  out->st_blksize = 4096;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  out->st_atim = out->st_mtim = out->st_ctim = now;
}

const char* UeventText(const char* path) {
  static const char* const kTexts[2] = {"MAJOR=81\nMINOR=0\nDEVNAME=video0\n",
                                        "MAJOR=81\nMINOR=1\nDEVNAME=video1\n"};
  for (int node = 0; node < 2; ++node) {
    const std::string uevent = "/sys/dev/char/81:" + std::to_string(node) + "/uevent";
    if (path && uevent == path) return NodePresent(node) ? kTexts[node] : nullptr;
  }
  return nullptr;
}

bool IsCameraDescriptor(int fd) {
  // The range is checked before the table is indexed. The acquire pairs with the release stores
  // made on opening and closing.
  return fd >= 0 && fd < kMaxDescriptor && is_camera_fd[fd].load(std::memory_order_acquire);
}

int NodeOfDescriptor(int fd) {
  if (!IsCameraDescriptor(fd)) return -1;
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  // Looked up again under the mutex, as another thread may have closed the descriptor since the
  // flag was read.
  const auto it = s.handles.find(fd);
  return it == s.handles.end() ? -1 : it->second.device->number;
}

int OpenNode(int number, int flags) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  Device& d = s.devices[number];
  RefreshPlug(d);
  if (d.unplugged) return -ENOENT;
  // An empty handle that owns nothing: compared with it, every owner counts as another, including
  // an earlier open in this same process.
  const Handle probe;
  if (Options().busy_at_open && !d.metadata && HeldByAnother(d, probe)) return -EBUSY;
  // In semaphore mode a read takes 1 off the count instead of clearing it, so the count can follow
  // the number of finished buffers. The program's non-blocking flag goes onto the eventfd, where
  // DequeueBuffer reads it later.
  const int fd = eventfd(0, EFD_SEMAPHORE | ((flags & O_NONBLOCK) ? EFD_NONBLOCK : 0) |
                                ((flags & O_CLOEXEC) ? EFD_CLOEXEC : 0));
  if (fd < 0) return -errno;
  if (fd >= kMaxDescriptor) {
    real::close(fd);
    return -EMFILE;
  }
  // The entry is in the table before the flag is raised, so whoever sees the flag can find the
  // handle.
  s.handles[fd] = Handle{fd, &d, d.generation};
  is_camera_fd[fd].store(true, std::memory_order_release);
  return fd;
}

int CloseDescriptor(int fd) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const auto it = s.handles.find(fd);
  if (it == s.handles.end()) return -EBADF;
  Device& d = *it->second.device;
  // The owner pointer refers to the entry erased below, and stopping the stream reads from the
  // owner's descriptor, so both must still exist here.
  if (d.owner == &it->second) ReleaseBuffers(d);
  // Forgotten before the number is given back, so that the next open of anything else with
  // this number is not taken for the camera.
  is_camera_fd[fd].store(false, std::memory_order_release);
  s.handles.erase(it);
  return real::close(fd) == 0 ? 0 : -errno;
}

int Ioctl(int fd, unsigned long request, void* arg) {
  State& s = TheState();
  std::unique_lock lock(s.mutex);
  const auto it = s.handles.find(fd);
  if (it == s.handles.end()) return -EBADF;
  Handle& h = it->second;
  if (Lost(h)) return -ENODEV;
  if (!arg) return -EFAULT;
  bool handled = false;
  // Request numbers have 32 bits; the cast drops the upper half that a sign-extended int would
  // fill with ones. The lock is passed along because waiting for a frame has to let go of it.
  const int result = StreamIoctl(lock, h, static_cast<unsigned int>(request), arg, &handled);
  if (handled) return result;
  return FormatIoctl(h, static_cast<unsigned int>(request), arg);
}

void* MapBuffer(void* address, size_t length, int protection, int flags, int fd, off_t offset,
                int* error) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const auto it = s.handles.find(fd);
  *error = EINVAL;
  if (it == s.handles.end()) return MAP_FAILED;
  Handle& h = it->second;
  if (Lost(h)) {
    *error = ENODEV;
    return MAP_FAILED;
  }
  Device& d = *h.device;
  // A private mapping is refused with EINVAL; the program has to share the pages that the camera
  // fills.
  if (!(flags & MAP_SHARED)) return MAP_FAILED;
  for (const Buffer& b : d.buffers) {
    if (b.offset == static_cast<std::size_t>(offset) && length <= b.length) {
      // Maps the memfd in place of the program's descriptor, which is only an eventfd and holds no
      // frames.
      void* mapped = real::mmap(address, length, protection, flags, d.memory_fd, offset);
      if (mapped == MAP_FAILED) *error = errno;
      return mapped;
    }
  }
  return MAP_FAILED;
}

short ImmediatePollEvents(int fd) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const auto it = s.handles.find(fd);
  if (it == s.handles.end()) return POLLNVAL;
  Handle& h = it->second;
  if (Lost(h)) return POLLERR | POLLHUP | POLLPRI;
  // As videobuf2: a descriptor that is not streaming has nothing to wait for.
  if (h.device->owner != &h || !h.device->streaming) return POLLERR;
  return 0;
}

}  // namespace fake_webcam
