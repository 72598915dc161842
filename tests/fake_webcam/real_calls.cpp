#include "tests/fake_webcam/real_calls.h"

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fake_webcam::real {
namespace {

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(Next(name));
}

}  // namespace

void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

int open(const char* path, int flags, mode_t mode) {
  static const auto f = Lookup<int (*)(const char*, int, ...)>("open");
  return f(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, mode_t mode) {
  static const auto f = Lookup<int (*)(int, const char*, int, ...)>("openat");
  return f(dirfd, path, flags, mode);
}

int close(int fd) {
  static const auto f = Lookup<int (*)(int)>("close");
  return f(fd);
}

int ioctl(int fd, unsigned long request, void* arg) {
  static const auto f = Lookup<int (*)(int, unsigned long, ...)>("ioctl");
  return f(fd, request, arg);
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  static const auto f = Lookup<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
  return f(address, length, protection, flags, fd, offset);
}

ssize_t read(int fd, void* buffer, size_t size) {
  static const auto f = Lookup<ssize_t (*)(int, void*, size_t)>("read");
  return f(fd, buffer, size);
}

int poll(pollfd* fds, nfds_t count, int timeout_ms) {
  static const auto f = Lookup<int (*)(pollfd*, nfds_t, int)>("poll");
  return f(fds, count, timeout_ms);
}

long syscall6(long number, long a, long b, long c, long d, long e, long f) {
  static const auto call = Lookup<long (*)(long, ...)>("syscall");
  return call(number, a, b, c, d, e, f);
}

}  // namespace fake_webcam::real
