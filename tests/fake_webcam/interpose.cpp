// An emulated USB webcam for tests, loaded into a process with LD_PRELOAD: the C library calls
// that reach a video device are defined here first, and those on the camera's paths and
// descriptors are answered by fake_device.cpp; every other call goes on to the C library.
// Programs of ours open and query the node with open, ioctl, poll and stat; libv4l2 and
// libv4lconvert go through syscall() for the same calls, and through mmap and read. Start
// reading at fake_device.h; camera_model.h lists the behaviours a test can switch on.
#include <fcntl.h>
#include <linux/stat.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tests/fake_webcam/camera_model.h"
#include "tests/fake_webcam/fake_device.h"
#include "tests/fake_webcam/fake_state.h"
#include "tests/fake_webcam/real_calls.h"

namespace {

using namespace fake_webcam;

int Fail(int error) {
  errno = error;
  return -1;
}

// Turns the emulation's 0-or-negative-errno results into the C library's convention: -EBUSY
// becomes -1 with errno set to EBUSY, while a descriptor or 0 passes unchanged.
int Result(int result) { return result < 0 ? Fail(-result) : result; }

// Callers pass a mode only when a file may be created, so without those flag bits the argument
// list is left unread and the mode is 0.
mode_t ModeArgument(int flags, va_list ap) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

// A sysfs file of the camera, as a memfd holding its text.
int OpenText(const char* text) {
  const int fd = memfd_create("emulated-webcam-sysfs", MFD_CLOEXEC);
  if (fd < 0) return fd;
  const ssize_t size = static_cast<ssize_t>(std::strlen(text));
  // pwrite leaves the file position at 0, so the reader starts at the first byte without a seek. A
  // short write counts as a failure.
  if (pwrite(fd, text, static_cast<size_t>(size), 0) != size) {
    real::close(fd);
    return Fail(EIO);
  }
  return fd;
}

// The order decides who answers: a camera node first, then the camera's sysfs text, then the C
// library. Only the last uses dirfd and mode.
int OpenPath(int dirfd, const char* path, int flags, mode_t mode) {
  const int node = NodeNumber(path);
  if (node >= 0) return Result(OpenNode(node, flags));
  if (const char* text = UeventText(path)) return OpenText(text);
  return dirfd == AT_FDCWD ? real::open(path, flags, mode) : real::openat(dirfd, path, flags, mode);
}

// stat's answer for a node path or a camera descriptor; -1 (errno set) for a missing node,
// 1 when neither, so that the C library answers.
int NodeStat(const char* path, int fd, struct stat* out) {
  // A path takes precedence; the descriptor is looked at only when path is null, which is how the
  // fstat family asks.
  int node = path ? NodeNumber(path) : NodeOfDescriptor(fd);
  if (node < 0) return 1;
  // Only a path can be missing: a descriptor already open is still answered when its node is gone.
  if (path && !NodePresent(node)) return Fail(ENOENT);
  FillNodeStat(node, out);
  return 0;
}

// Declared non-null by the C library, but the kernel takes a null path with AT_EMPTY_PATH.
bool IsEmpty(const char* path) { return !path || !*path; }

// Finds the C library's own definition behind the one in this file. Callers keep the result in a
// function-local static, so the lookup runs once, at the first call that is not for the camera.
template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(real::Next(name));
}

void* Map(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  if (!IsCameraDescriptor(fd)) return real::mmap(address, length, protection, flags, fd, offset);
  int error = 0;
  // MapBuffer reports its error through a separate variable, so errno changes only when the
  // mapping fails.
  void* mapped = MapBuffer(address, length, protection, flags, fd, offset, &error);
  if (mapped == MAP_FAILED) errno = error;
  return mapped;
}

// The camera's descriptors that report at once, in place in `fds`; how many did.
int ImmediateEvents(pollfd* fds, nfds_t count) {
  int ready = 0;
  for (nfds_t i = 0; i < count; ++i) {
    if (!IsCameraDescriptor(fds[i].fd)) continue;
    // Entries with nothing to report keep their revents, so a second pass after the real poll adds
    // to its results instead of erasing them.
    const short events = ImmediatePollEvents(fds[i].fd);
    if (events) {
      fds[i].revents = events;
      ++ready;
    }
  }
  return ready;
}

// Answers a set that may mix camera descriptors with ordinary ones. Without a camera descriptor
// the call goes straight through; otherwise the real poll runs between two checks of the camera's
// own events.
int Poll(pollfd* fds, nfds_t count, int timeout_ms) {
  bool any = false;
  for (nfds_t i = 0; i < count && !any; ++i) any = IsCameraDescriptor(fds[i].fd);
  if (!any) return real::poll(fds, count, timeout_ms);
  // The eventfds wait for frames; errors of the camera are reported without waiting, and an
  // unplug that woke the wait is reported as one.
  const bool immediate = ImmediateEvents(fds, count) > 0;
  // With an event already known the timeout becomes 0 rather than the call being skipped, so the
  // other descriptors in the set still get their revents filled in.
  const int result = real::poll(fds, count, immediate ? 0 : timeout_ms);
  if (result < 0) return result;
  // The real poll has overwritten every revents, the first pass's findings included, so they are
  // put back here.
  ImmediateEvents(fds, count);
  int ready = 0;
  // Counted afresh, since adding the two results would count an entry twice: a camera descriptor
  // that is both readable and in error is one ready entry.
  for (nfds_t i = 0; i < count; ++i) ready += fds[i].revents != 0;
  return ready;
}

}  // namespace

extern "C" {

// LoadedHere in preload_environment.cpp looks this name up with dlsym, so its presence is the
// signal, not the value. Renaming it, or hiding it, would make a loaded camera look absent.
__attribute__((visibility("default"))) int vellumark_fake_webcam_loaded() { return 1; }
// Exported with a plain C name so that a program can find it by dlsym without linking to this
// library; gives the total for this process.
__attribute__((visibility("default"))) double vellumark_fake_webcam_camera_cpu_seconds() {
  return CameraCpuSeconds();
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeArgument(flags, ap);
  va_end(ap);
  return OpenPath(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeArgument(flags, ap);
  va_end(ap);
  return OpenPath(AT_FDCWD, path, flags, mode);
}

// Fortified builds call these two when the flags are not known at compile time and no mode was
// given, hence the 0.
int __open_2(const char* path, int flags) { return OpenPath(AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return OpenPath(AT_FDCWD, path, flags, 0); }

// A path recognised as the camera's is answered whatever dirfd is; the directory matters only to
// the C library's call.
int openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeArgument(flags, ap);
  va_end(ap);
  return OpenPath(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeArgument(flags, ap);
  va_end(ap);
  return OpenPath(dirfd, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
  // A stream with a descriptor: C++ file streams read through it.
  if (const char* text = UeventText(path)) {
    // The caller's mode is ignored: the text is opened for reading, and fclose on the stream also
    // closes the memfd.
    const int fd = OpenText(text);
    return fd < 0 ? nullptr : fdopen(fd, "r");
  }
  static const auto f = Next<FILE* (*)(const char*, const char*)>("fopen");
  return f(path, mode);
}

FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

// The camera's descriptors must end in CloseDescriptor, which is where the emulation learns that a
// program has let go of the node.
int close(int fd) {
  if (IsCameraDescriptor(fd)) return Result(CloseDescriptor(fd));
  return real::close(fd);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  // The optional argument is read as a pointer whatever the request, then handed on unchanged;
  // only the receiver interprets it.
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (IsCameraDescriptor(fd)) return Result(Ioctl(fd, request, arg));
  return real::ioctl(fd, request, arg);
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  return Map(address, length, protection, flags, fd, offset);
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off64_t offset) {
  return Map(address, length, protection, flags, fd, offset);
}

// A UVC camera has no read().
ssize_t read(int fd, void* buffer, size_t size) {
  // These descriptors are eventfds that the producer writes at each frame, so a read passed on
  // would take the count that poll waits for.
  if (IsCameraDescriptor(fd)) return Fail(EINVAL);
  return real::read(fd, buffer, size);
}

int poll(pollfd* fds, nfds_t count, int timeout_ms) { return Poll(fds, count, timeout_ms); }
// The fortified form of poll; its last argument, the size of the array, is not used.
int __poll_chk(pollfd* fds, nfds_t count, int timeout_ms, size_t) {
  return Poll(fds, count, timeout_ms);
}

int stat(const char* path, struct stat* out) {
  // Three outcomes: 0 means out is filled, -1 means errno is set, and 1 means the path is not the
  // camera's and the C library must answer.
  const int answer = NodeStat(path, -1, out);
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(const char*, struct stat*)>("stat");
  return f(path, out);
}

// The cast relies on struct stat and struct stat64 having the same layout, as they do in 64-bit
// glibc. The other 64-suffixed variants depend on it too.
int stat64(const char* path, struct stat64* out) {
  const int answer = NodeStat(path, -1, reinterpret_cast<struct stat*>(out));
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(const char*, struct stat64*)>("stat64");
  return f(path, out);
}

// A node is reported as the device itself, never as a symbolic link, so the answer equals that of
// stat.
int lstat(const char* path, struct stat* out) {
  const int answer = NodeStat(path, -1, out);
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(const char*, struct stat*)>("lstat");
  return f(path, out);
}

int lstat64(const char* path, struct stat64* out) {
  const int answer = NodeStat(path, -1, reinterpret_cast<struct stat*>(out));
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(const char*, struct stat64*)>("lstat64");
  return f(path, out);
}

// The null path makes NodeStat go by the descriptor.
int fstat(int fd, struct stat* out) {
  const int answer = NodeStat(nullptr, fd, out);
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(int, struct stat*)>("fstat");
  return f(fd, out);
}

int fstat64(int fd, struct stat64* out) {
  const int answer = NodeStat(nullptr, fd, reinterpret_cast<struct stat*>(out));
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(int, struct stat64*)>("fstat64");
  return f(fd, out);
}

int fstatat(int dirfd, const char* path, struct stat* out, int flags) {
  // With AT_EMPTY_PATH and an empty path, dirfd is itself the file asked about, so the path is
  // passed as null to select the descriptor.
  const bool on_fd = (flags & AT_EMPTY_PATH) && IsEmpty(path);
  const int answer = NodeStat(on_fd ? nullptr : path, dirfd, out);
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  return f(dirfd, path, out, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* out, int flags) {
  return fstatat(dirfd, path, reinterpret_cast<struct stat*>(out), flags);
}

// The entry points of binaries built against older C libraries.
int __xstat(int version, const char* path, struct stat* out) {
  // The version selects a struct layout for the C library; the camera's answer does not depend on
  // it.
  const int answer = NodeStat(path, -1, out);
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(int, const char*, struct stat*)>("__xstat");
  return f(version, path, out);
}

int __xstat64(int version, const char* path, struct stat64* out) {
  return __xstat(version, path, reinterpret_cast<struct stat*>(out));
}

int __lxstat(int version, const char* path, struct stat* out) {
  const int answer = NodeStat(path, -1, out);
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(int, const char*, struct stat*)>("__lxstat");
  return f(version, path, out);
}

int __lxstat64(int version, const char* path, struct stat64* out) {
  return __lxstat(version, path, reinterpret_cast<struct stat*>(out));
}

int __fxstat(int version, int fd, struct stat* out) {
  const int answer = NodeStat(nullptr, fd, out);
  if (answer <= 0) return answer;
  static const auto f = Next<int (*)(int, int, struct stat*)>("__fxstat");
  return f(version, fd, out);
}

int __fxstat64(int version, int fd, struct stat64* out) {
  return __fxstat(version, fd, reinterpret_cast<struct stat*>(out));
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* out) {
  const bool on_fd = (flags & AT_EMPTY_PATH) && IsEmpty(path);
  // Filled by the same code as for stat and then copied field by field, so both calls describe a
  // node alike.
  struct stat node;
  const int answer = NodeStat(on_fd ? nullptr : path, dirfd, &node);
  if (answer < 0) return answer;
  if (answer == 0) {
    // Fields not set below, such as the owner, size and times, read as zero.
    std::memset(out, 0, sizeof(*out));
    // The caller's mask is not consulted: the basic fields are always declared present.
    out->stx_mask = STATX_BASIC_STATS;
    out->stx_mode = static_cast<__u16>(node.st_mode);
    out->stx_nlink = 1;
    out->stx_gid = node.st_gid;
    out->stx_ino = node.st_ino;
    out->stx_blksize = 4096;
    out->stx_rdev_major = major(node.st_rdev);
    out->stx_rdev_minor = minor(node.st_rdev);
    out->stx_dev_major = major(node.st_dev);
    out->stx_dev_minor = minor(node.st_dev);
    return 0;
  }
  static const auto f = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
  return f(dirfd, path, flags, mask, out);
}

long syscall(long number, ...) {
  va_list ap;
  va_start(ap, number);
  long a[6];
  // Six is the most a Linux system call takes; all are read, whatever the number, and the unused
  // ones are passed along without being looked at.
  for (long& arg : a) arg = va_arg(ap, long);
  va_end(ap);
  // Meaningful only for calls whose first argument is a descriptor; the open and mmap cases below
  // do not use it.
  const auto fd = static_cast<int>(a[0]);
  switch (number) {
    case SYS_open:
      if (NodeNumber(reinterpret_cast<const char*>(a[0])) >= 0) {
        return OpenPath(AT_FDCWD, reinterpret_cast<const char*>(a[0]), static_cast<int>(a[1]), 0);
      }
      break;
    case SYS_openat:
      // The path is checked before OpenPath is called, so any other file goes to the real system
      // call with its own dirfd and mode.
      if (NodeNumber(reinterpret_cast<const char*>(a[1])) >= 0) {
        return OpenPath(AT_FDCWD, reinterpret_cast<const char*>(a[1]), static_cast<int>(a[2]), 0);
      }
      break;
    case SYS_close:
      if (IsCameraDescriptor(fd)) return Result(CloseDescriptor(fd));
      break;
    case SYS_ioctl:
      if (IsCameraDescriptor(fd)) {
        return Result(Ioctl(fd, static_cast<unsigned long>(a[1]), reinterpret_cast<void*>(a[2])));
      }
      break;
    case SYS_mmap:
      // mmap takes its descriptor as the fifth argument, not the first.
      if (IsCameraDescriptor(static_cast<int>(a[4]))) {
        // MAP_FAILED becomes -1 as a long, which is also how syscall reports failure, and Map has
        // set errno by then.
        return reinterpret_cast<long>(Map(reinterpret_cast<void*>(a[0]), static_cast<size_t>(a[1]),
                                          static_cast<int>(a[2]), static_cast<int>(a[3]),
                                          static_cast<int>(a[4]), static_cast<off_t>(a[5])));
      }
      break;
    case SYS_read:
    case SYS_write:
      if (IsCameraDescriptor(fd)) return Fail(EINVAL);
      break;
    default:
      break;
  }
  // Reached by each case that breaks as well as by numbers not listed, so calls that are not the
  // camera's keep their arguments.
  return real::syscall6(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

}  // extern "C"
