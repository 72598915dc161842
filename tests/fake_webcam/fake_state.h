// The inside of the emulated camera: its nodes, the descriptors open on them, its buffers and
// its stream, all behind one mutex. Not for the interposed calls (fake_device.h).
#pragma once

#include <linux/videodev2.h>
#include <sys/time.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace fake_webcam {

struct Buffer {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool queued = false;
  bool done = false;
  std::uint32_t bytes_used = 0;
  std::uint32_t flags = 0;  // V4L2_BUF_FLAG_ERROR for a damaged frame
  std::uint32_t sequence = 0;
  timeval timestamp{};
};

struct Handle;

struct Device {
  int number = 0;
  bool metadata = false;
  // Unplugging ends every descriptor opened before it: they carry the generation they were
  // opened in.
  unsigned generation = 0;
  bool unplugged = false;

  v4l2_pix_format format{};
  // The descriptor that holds the buffers (and may stream); no other may change the format or
  // take buffers meanwhile. With a shared folder, a lock file says the same to other processes.
  Handle* owner = nullptr;
  int shared_lock = -1;

  int memory_fd = -1;
  std::uint8_t* memory = nullptr;
  std::size_t memory_size = 0;
  std::vector<Buffer> buffers;
  std::deque<std::uint32_t> queued;  // waiting to be filled, in order
  std::deque<std::uint32_t> done;    // filled, waiting for DQBUF

  bool streaming = false;
  unsigned stream_epoch = 0;  // a frame made for an earlier stream is not delivered
  std::uint32_t sequence = 0;  // frames the camera has sent, delivered or dropped
  bool producer_started = false;
  std::condition_variable producer_wake;
  std::condition_variable frame_done;
};

struct Handle {
  int fd = -1;
  Device* device = nullptr;
  unsigned generation = 0;
};

struct State {
  std::mutex mutex;
  Device devices[2];
  std::unordered_map<int, Handle> handles;
};

// The one state of the process, never destroyed (the producer threads may outlive main()).
State& TheState();

// Notices an unplug or replug in the shared folder; an unplug stops the stream and wakes its
// waiters. Called with the mutex held.
void RefreshPlug(Device& d);
bool Stalled();
// The descriptor's camera was unplugged since it was opened.
bool Lost(Handle& h);

// Whether another descriptor, here or in another process, holds the camera's buffers.
bool HeldByAnother(Device& d, const Handle& h);

// Stream handlers (fake_ioctl_stream.cpp) and format handlers (fake_ioctl_format.cpp); each
// returns 0 or -errno, with the mutex held.
int StreamIoctl(std::unique_lock<std::mutex>& lock, Handle& h, unsigned long request, void* arg,
                bool* handled);
int FormatIoctl(Handle& h, unsigned long request, void* arg);
// Stops the stream and frees the buffers of the descriptor that holds them.
void ReleaseBuffers(Device& d);
void StopStream(Device& d);

// The thread that films, started at the first STREAMON (fake_producer.cpp).
void StartProducer(Device& d);

}  // namespace fake_webcam

namespace fake_webcam {

// What the camera itself spent filming (drawing and encoding), and the frames it delivered.
double CameraCpuSeconds();
unsigned long FramesSent();

}  // namespace fake_webcam
