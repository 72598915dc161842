// The memory-mapped buffers of a streaming V4L2 capture node, through libv4l2: started on the
// first frame asked for, they keep filling while the device is connected, so that a grab takes
// the newest finished frame at once instead of starting the camera each time. Errors are errno
// numbers. No V4L2 header here: the node is a descriptor that libv4l2 knows.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace platform::capture {

// v4l2_ioctl, again when a signal interrupted it: 0 or an errno.
int Libv4l2Ioctl(int fd, unsigned long request, void* arg);

class V4l2Stream {
 public:
  V4l2Stream() = default;
  V4l2Stream(const V4l2Stream&) = delete;
  V4l2Stream& operator=(const V4l2Stream&) = delete;
  ~V4l2Stream() { Stop(); }

  // Asks for buffers, maps and queues them, and starts streaming on `fd`: 0 or an errno.
  int Start(int fd);
  // Stops streaming and gives the buffers back; the descriptor stays open.
  void Stop();
  bool running() const { return fd_ >= 0; }

  // Copies the newest complete frame into `out`, waiting at most `timeout_ms` for one: the
  // bytes copied, or -errno (-ETIMEDOUT when none came). Frames the driver flagged as damaged
  // are passed over.
  long TakeNewest(BYTE* out, std::size_t size, int timeout_ms);

 private:
  struct Mapping {
    void* address = nullptr;
    std::size_t length = 0;
  };
  int Queue(unsigned index);
  // Takes every finished buffer off the queue, keeping the newest good one in *newest (-1 for
  // none) and queueing the rest again; how many were finished, or -errno.
  int DrainFinished(int* newest, std::size_t* used);

  int fd_ = -1;
  std::vector<Mapping> buffers_;
};

}  // namespace platform::capture
