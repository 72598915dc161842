#include "platform/capture/v4l2_stream.h"

#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::capture {
namespace {

// Enough for a grab to find a frame finished while the previous one is being converted, few
// enough that a camera the program stopped reading soon drops frames instead of queueing them.
constexpr unsigned kBuffers = 4;

v4l2_buffer MmapBuffer(unsigned index = 0) {
  v4l2_buffer b{};
  b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  b.memory = V4L2_MEMORY_MMAP;
  b.index = index;
  return b;
}

int Ioctl(int fd, unsigned long request, void* arg) { return Libv4l2Ioctl(fd, request, arg); }

}  // namespace

int Libv4l2Ioctl(int fd, unsigned long request, void* arg) {
  int result;
  do {
    result = v4l2_ioctl(fd, request, arg);
  } while (result == -1 && errno == EINTR);
  return result == -1 ? errno : 0;
}

int V4l2Stream::Start(int fd) {
  if (running()) return 0;
  v4l2_requestbuffers request{};
  request.count = kBuffers;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (const int error = Ioctl(fd, VIDIOC_REQBUFS, &request)) return error;
  fd_ = fd;
  if (request.count < 2) {
    Stop();
    return ENOMEM;
  }
  for (unsigned i = 0; i < request.count; ++i) {
    v4l2_buffer b = MmapBuffer(i);
    if (const int error = Ioctl(fd, VIDIOC_QUERYBUF, &b)) {
      Stop();
      return error;
    }
    void* address = v4l2_mmap(nullptr, b.length, PROT_READ, MAP_SHARED, fd, b.m.offset);
    if (address == MAP_FAILED) {
      const int error = errno;
      Stop();
      return error;
    }
    buffers_.push_back({address, b.length});
    if (const int error = Queue(i)) {
      Stop();
      return error;
    }
  }
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (const int error = Ioctl(fd, VIDIOC_STREAMON, &type)) {
    Stop();
    return error;
  }
  return 0;
}

void V4l2Stream::Stop() {
  if (!running()) return;
  // Each step is tried even when the device has gone: what is mapped here is unmapped.
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  Ioctl(fd_, VIDIOC_STREAMOFF, &type);
  for (const Mapping& m : buffers_) v4l2_munmap(m.address, m.length);
  buffers_.clear();
  v4l2_requestbuffers none{};
  none.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  none.memory = V4L2_MEMORY_MMAP;
  Ioctl(fd_, VIDIOC_REQBUFS, &none);
  fd_ = -1;
}

int V4l2Stream::Queue(unsigned index) {
  v4l2_buffer b = MmapBuffer(index);
  return Ioctl(fd_, VIDIOC_QBUF, &b);
}

int V4l2Stream::DrainFinished(int* newest, std::size_t* used) {
  *newest = -1;
  int finished = 0;
  for (;;) {
    v4l2_buffer b = MmapBuffer();
    if (const int error = Ioctl(fd_, VIDIOC_DQBUF, &b)) {
      if (error == EAGAIN) return finished;
      if (*newest >= 0) Queue(static_cast<unsigned>(*newest));
      *newest = -1;
      return -error;
    }
    ++finished;
    if ((b.flags & V4L2_BUF_FLAG_ERROR) || b.index >= buffers_.size()) {
      if (const int error = Queue(b.index)) return -error;
      continue;
    }
    if (*newest >= 0) {
      if (const int error = Queue(static_cast<unsigned>(*newest))) return -error;
    }
    *newest = static_cast<int>(b.index);
    *used = b.bytesused;
  }
}

long V4l2Stream::TakeNewest(BYTE* out, std::size_t size, int timeout_ms) {
  if (!running()) return -EINVAL;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int newest = -1;
    std::size_t used = 0;
    const int finished = DrainFinished(&newest, &used);
    if (finished < 0) return finished;
    if (newest >= 0) {
      // With a buffer still queued the camera dropped nothing, so this is the last frame it
      // finished. With every buffer finished it has been dropping frames since, and this one
      // may be long past: the next one is waited for instead.
      const bool current = static_cast<unsigned>(finished) < buffers_.size();
      if (current) {
        const std::size_t n = used < size ? used : size;
        std::memcpy(out, buffers_[static_cast<std::size_t>(newest)].address, n);
      }
      if (const int error = Queue(static_cast<unsigned>(newest))) return -error;
      if (current) return static_cast<long>(used < size ? used : size);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return -ETIMEDOUT;
    pollfd wait{fd_, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return -errno;
    if (ready > 0 && (wait.revents & (POLLERR | POLLHUP)) && !(wait.revents & POLLIN)) {
      // The reason is the next call's error (ENODEV for an unplugged camera).
      v4l2_buffer b = MmapBuffer();
      const int error = Ioctl(fd_, VIDIOC_DQBUF, &b);
      if (error == 0) Queue(b.index);
      return -(error != 0 && error != EAGAIN ? error : EIO);
    }
  }
}

}  // namespace platform::capture
