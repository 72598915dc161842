// The C library's own versions of the calls the emulated webcam answers, for the descriptors
// and paths that are not the camera's and for the emulation's own use (a call to the plain name
// from inside the library would reach the emulation again).
#pragma once

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace fake_webcam::real {

int open(const char* path, int flags, mode_t mode);
int openat(int dirfd, const char* path, int flags, mode_t mode);
int close(int fd);
int ioctl(int fd, unsigned long request, void* arg);
void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset);
ssize_t read(int fd, void* buffer, size_t size);
int poll(pollfd* fds, nfds_t count, int timeout_ms);
long syscall6(long number, long a, long b, long c, long d, long e, long f);

// Finds the next definition of `name` after this library's.
void* Next(const char* name);

}  // namespace fake_webcam::real
