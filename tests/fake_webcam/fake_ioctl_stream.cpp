// The camera's buffers and stream, as videobuf2 keeps them: REQBUFS allocates buffers in one
// memfd (mmap maps them by their offsets), QBUF hands one to the camera, the producer fills it
// and moves it to the done queue, DQBUF takes it back; STREAMOFF returns every buffer. Only
// memory-mapped buffers are emulated.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/fake_webcam/camera_model.h"
#include "tests/fake_webcam/fake_state.h"
#include "tests/fake_webcam/real_calls.h"

namespace fake_webcam {
namespace {

constexpr std::uint32_t kMinBuffers = 2;
constexpr std::uint32_t kMaxBuffers = 32;

// Rounds up to whole pages, since mmap takes only offsets that are multiples of a page. With pages
// of 4096 bytes, a 160 × 120 frame of 38400 bytes takes 40960.
std::size_t PageRound(std::size_t n) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (n + page - 1) / page * page;
}

// Another process holding the camera takes it too: the lock file says so.
bool TakeSharedLock(Device& d) {
  if (Options().shared_dir.empty()) return true;
  const std::string path = Options().shared_dir + "/video" + std::to_string(d.number) + ".lock";
  const int fd = real::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // If the lock file cannot be opened, the camera still works, but without exclusion between
  // processes. HeldByAnother treats that case the same way.
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    real::close(fd);
    return false;
  }
  // The lock lasts as long as this descriptor is open, so it is kept until ReleaseBuffers closes
  // it; the kernel drops it if the process ends.
  d.shared_lock = fd;
  return true;
}

// The device is changed only after the memory and the lock have been obtained. A step that fails
// undoes the earlier ones and leaves the device without buffers or owner.
int Allocate(Device& d, Handle& h, std::uint32_t count) {
  const std::size_t each = PageRound(d.format.sizeimage);
  const int fd = memfd_create("emulated-webcam-buffers", MFD_CLOEXEC);
  if (fd < 0) return -errno;
  const std::size_t total = each * count;
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(total)) == 0) {
    memory = real::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (memory == MAP_FAILED) {
    real::close(fd);
    return -ENOMEM;
  }
  if (!TakeSharedLock(d)) {
    munmap(memory, total);
    real::close(fd);
    return -EBUSY;
  }
  d.memory_fd = fd;
  d.memory = static_cast<std::uint8_t*>(memory);
  d.memory_size = total;
  d.buffers.assign(count, Buffer{});
  for (std::uint32_t i = 0; i < count; ++i) {
    // Offsets go in whole pages while the length is the frame's own size. For 640 × 480 both are
    // 614400 with 4096-byte pages, so four buffers start at 0, 614400, 1228800 and 1843200.
    d.buffers[i].offset = each * i;
    d.buffers[i].length = d.format.sizeimage;
  }
  // Holding the buffers is what makes a handle the owner; from here on other handles are refused
  // until ReleaseBuffers.
  d.owner = &h;
  return 0;
}

// The index comes by value because callers pass the same structure they took it from, and it is
// cleared here.
void Describe(const Device& d, std::uint32_t index, v4l2_buffer* out) {
  const Buffer& b = d.buffers[index];
  std::memset(out, 0, sizeof(*out));
  out->index = index;
  out->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  out->memory = V4L2_MEMORY_MMAP;
  out->m.offset = static_cast<__u32>(b.offset);
  out->length = static_cast<__u32>(b.length);
  out->field = V4L2_FIELD_NONE;
  out->flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC | V4L2_BUF_FLAG_TSTAMP_SRC_SOE;
  if (b.queued) out->flags |= V4L2_BUF_FLAG_QUEUED;
  // Size, number and time belong to a finished frame, so they stay 0 for a buffer that is waiting
  // or with the program.
  if (b.done) {
    out->flags |= V4L2_BUF_FLAG_DONE | b.flags;
    out->bytesused = b.bytes_used;
    out->sequence = b.sequence;
    out->timestamp = b.timestamp;
  }
}

bool Owns(const Device& d, const Handle& h) { return d.owner == &h; }

int RequestBuffers(Device& d, Handle& h, v4l2_requestbuffers* req) {
  if (req->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || req->memory != V4L2_MEMORY_MMAP) return -EINVAL;
  if (HeldByAnother(d, h)) return -EBUSY;
  // Another holder was ruled out above, so this is the handle's own stream: it has to be stopped
  // before its buffers can be replaced.
  if (d.streaming) return -EBUSY;
  // Buffers still mapped by the program stay valid until it unmaps them (orphaned).
  ReleaseBuffers(d);
  req->capabilities = V4L2_BUF_CAP_SUPPORTS_MMAP | V4L2_BUF_CAP_SUPPORTS_ORPHANED_BUFS;
  // A count of 0 only frees the buffers and gives the camera up; the capabilities are reported
  // even then.
  if (req->count == 0) return 0;
  // The count is written back, so the program learns what it got: 1 becomes 2, and 100 becomes 32.
  req->count = req->count < kMinBuffers ? kMinBuffers : (req->count > kMaxBuffers ? kMaxBuffers : req->count);
  return Allocate(d, h, req->count);
}

int QueryBuffer(Device& d, Handle& h, v4l2_buffer* buf) {
  if (!Owns(d, h) || buf->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || buf->index >= d.buffers.size()) {
    return -EINVAL;
  }
  Describe(d, buf->index, buf);
  return 0;
}

int QueueBuffer(Device& d, Handle& h, v4l2_buffer* buf) {
  if (!Owns(d, h) || buf->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || buf->memory != V4L2_MEMORY_MMAP ||
      buf->index >= d.buffers.size()) {
    return -EINVAL;
  }
  Buffer& b = d.buffers[buf->index];
  // A buffer is waiting, finished or with the program, and only one that is with the program can
  // be queued. A finished one has to be dequeued first.
  if (b.queued || b.done) return -EINVAL;
  b.queued = true;
  d.queued.push_back(buf->index);
  Describe(d, buf->index, buf);
  return 0;
}

int DequeueBuffer(std::unique_lock<std::mutex>& lock, Device& d, Handle& h, v4l2_buffer* buf) {
  if (!Owns(d, h) || buf->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || buf->memory != V4L2_MEMORY_MMAP) {
    return -EINVAL;
  }
  if (!d.streaming) return -EINVAL;
  if (d.done.empty()) {
    // The flag is read from the descriptor at each call, so a later change through fcntl counts as
    // well.
    if (fcntl(h.fd, F_GETFL) & O_NONBLOCK) return -EAGAIN;
    // Copied before the wait, which lets go of the mutex: another thread may close the descriptor
    // and erase the handle meanwhile. If that happens, only the handle's address is compared
    // afterwards and nothing in it is read.
    const unsigned generation = h.generation;
    d.frame_done.wait(lock, [&] {
      return !d.done.empty() || !d.streaming || d.generation != generation || d.owner != &h;
    });
    // Checked first, because unplugging also stops the stream and empties the queue, which would
    // otherwise look like an ordinary EINVAL.
    if (d.generation != generation) return -ENODEV;
    if (d.done.empty() || d.owner != &h) return -EINVAL;
  }
  const std::uint32_t index = d.done.front();
  d.done.pop_front();
  eventfd_t one;
  // Takes one count off for the one buffer handed over. With three finished, two counts remain and
  // poll still finds the descriptor ready.
  eventfd_read(h.fd, &one);
  // Described while still marked as done, so that the frame's size, number and time are filled in.
  // The mark is then taken off both the buffer and the answer, as the program now has it.
  Describe(d, index, buf);
  d.buffers[index].done = false;
  buf->flags &= ~V4L2_BUF_FLAG_DONE;
  return 0;
}

int StreamOn(Device& d, Handle& h, const int* type) {
  if (*type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
  if (HeldByAnother(d, h)) return -EBUSY;
  if (!Owns(d, h) || d.buffers.empty()) return -EINVAL;
  // Starting a running stream succeeds and changes nothing, so the frame numbers go on.
  if (d.streaming) return 0;
  d.streaming = true;
  ++d.stream_epoch;
  // A stream's frames are numbered from 0, as a driver's sequence counts them.
  d.sequence = 0;
  StartProducer(d);
  d.producer_wake.notify_all();
  return 0;
}

int StreamOff(Device& d, Handle& h, const int* type) {
  if (*type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
  if (HeldByAnother(d, h)) return -EBUSY;
  // The buffers stay allocated and the handle keeps the camera, so the program can queue them and
  // start again. Without a stream or queued buffers this does nothing and still succeeds.
  StopStream(d);
  return 0;
}

}  // namespace

// Called on STREAMOFF, on release and on unplugging, with the mutex held. It returns early when
// there is nothing to undo, so a second call has no effect.
void StopStream(Device& d) {
  if (!d.streaming && d.queued.empty() && d.done.empty()) return;
  d.streaming = false;
  if (d.owner) {
    eventfd_t one;
    // One read for each finished buffer brings the eventfd's count back down, so a later poll does
    // not report frames that are gone. This must come before the queue is cleared, as its size
    // gives the number of reads.
    for (std::size_t i = 0; i < d.done.size(); ++i) eventfd_read(d.owner->fd, &one);
  }
  d.queued.clear();
  d.done.clear();
  for (Buffer& b : d.buffers) b.queued = b.done = false;
  d.producer_wake.notify_all();
  // Wakes a blocked DQBUF, which finds the stream stopped and returns an error instead of waiting
  // on.
  d.frame_done.notify_all();
}

void ReleaseBuffers(Device& d) {
  // Stopping needs the owner's descriptor and the list of buffers, so it comes before both are
  // dropped.
  StopStream(d);
  if (d.memory) munmap(d.memory, d.memory_size);
  if (d.memory_fd >= 0) real::close(d.memory_fd);
  // Closing the descriptor gives up the lock, and another process can then take the camera.
  if (d.shared_lock >= 0) real::close(d.shared_lock);
  d.memory = nullptr;
  d.memory_size = 0;
  d.memory_fd = d.shared_lock = -1;
  // With no buffers and no owner left, S_FMT is allowed again.
  d.buffers.clear();
  d.owner = nullptr;
}

// Sets the handled flag to false for requests that belong to FormatIoctl; the returned 0 then
// means nothing and the caller goes on there. The metadata node's requests all take that way.
int StreamIoctl(std::unique_lock<std::mutex>& lock, Handle& h, unsigned long request, void* arg,
                bool* handled) {
  Device& d = *h.device;
  *handled = false;
  if (d.metadata) return 0;
  *handled = true;
  switch (request) {
    case VIDIOC_REQBUFS:
      return RequestBuffers(d, h, static_cast<v4l2_requestbuffers*>(arg));
    case VIDIOC_QUERYBUF:
      return QueryBuffer(d, h, static_cast<v4l2_buffer*>(arg));
    case VIDIOC_QBUF:
      return QueueBuffer(d, h, static_cast<v4l2_buffer*>(arg));
    case VIDIOC_DQBUF:
      return DequeueBuffer(lock, d, h, static_cast<v4l2_buffer*>(arg));
    case VIDIOC_STREAMON:
      return StreamOn(d, h, static_cast<const int*>(arg));
    case VIDIOC_STREAMOFF:
      return StreamOff(d, h, static_cast<const int*>(arg));
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace fake_webcam

