// The camera filming: one thread for each node that has streamed, which at every frame time
// draws the test picture, encodes it in the current format and puts it into the first queued
// buffer, or drops it when the program has queued none (as a camera does). The picture's
// counter is the camera's own frame number, dropped frames included.
#include <linux/videodev2.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "tests/fake_webcam/camera_model.h"
#include "tests/fake_webcam/fake_state.h"
#include "tests/fake_webcam/frame_encoding.h"
#include "tests/fake_webcam/test_picture.h"

namespace fake_webcam {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kJpegQuality = 85;

std::atomic<long long> camera_cpu_ns{0};
std::atomic<unsigned long> frames_sent{0};

long long ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

timeval MonotonicNow() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return timeval{t.tv_sec, t.tv_nsec / 1000};
}

struct Frame {
  std::vector<std::uint8_t> rgb;
  std::vector<std::uint8_t> bytes;
  std::uint32_t used = 0;
  std::uint32_t flags = 0;
};

// Every Nth frame, the first one among them, is damaged: cut short, and every other one of
// those also flagged by the driver. A short uncompressed frame is always flagged, as uvcvideo
// checks its length.
void Damage(std::uint32_t sequence, std::uint32_t code, Frame& f) {
  const int every = Options().corrupt_every;
  if (every <= 0 || sequence % static_cast<std::uint32_t>(every) != 0) return;
  f.used = f.used * 2 / 5;
  const bool flagged = code == V4L2_PIX_FMT_YUYV || (sequence / static_cast<std::uint32_t>(every)) % 2 == 1;
  if (flagged) f.flags |= V4L2_BUF_FLAG_ERROR;
}

void Make(const v4l2_pix_format& format, std::uint32_t sequence, Frame& f) {
  const int w = static_cast<int>(format.width), h = static_cast<int>(format.height);
  f.rgb.resize(static_cast<std::size_t>(w) * h * 3);
  RenderTestPicture(sequence, w, h, f.rgb.data());
  if (format.pixelformat == V4L2_PIX_FMT_MJPEG) {
    EncodeMjpeg(f.rgb.data(), w, h, kJpegQuality, f.bytes);
  } else {
    f.bytes.resize(static_cast<std::size_t>(w) * h * 2);
    PackYuyv(f.rgb.data(), w, h, f.bytes.data());
  }
  f.used = static_cast<std::uint32_t>(f.bytes.size());
  f.flags = 0;
  Damage(sequence, format.pixelformat, f);
}

void Deliver(Device& d, std::uint32_t sequence, const timeval& stamp, const Frame& f) {
  if (d.queued.empty() || !d.owner) return;
  const std::uint32_t index = d.queued.front();
  d.queued.pop_front();
  Buffer& b = d.buffers[index];
  const std::uint32_t used = std::min<std::uint32_t>(f.used, static_cast<std::uint32_t>(b.length));
  std::memcpy(d.memory + b.offset, f.bytes.data(), used);
  b.bytes_used = used;
  b.flags = f.flags | (used < f.used ? V4L2_BUF_FLAG_ERROR : 0);
  b.sequence = sequence;
  b.timestamp = stamp;
  b.queued = false;
  b.done = true;
  d.done.push_back(index);
  eventfd_write(d.owner->fd, 1);
  d.frame_done.notify_all();
  frames_sent.fetch_add(1, std::memory_order_relaxed);
}

// The camera's own share of the process's CPU, for benchmarks that compare programs reading
// it; written at each frame, as a program may end without running exit handlers.
void WriteReport() {
  const std::string& path = Options().report_file;
  if (path.empty()) return;
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fprintf(f, "camera_cpu_seconds %.6f\nframes_sent %lu\n", CameraCpuSeconds(), FramesSent());
    std::fclose(f);
  }
}

void Film(Device* device) {
  Device& d = *device;
  State& s = TheState();
  Frame frame;
  std::unique_lock lock(s.mutex);
  unsigned epoch = 0;
  Clock::time_point next;
  for (;;) {
    d.producer_wake.wait(lock, [&] { return d.streaming; });
    const auto interval = std::chrono::nanoseconds(1000000000LL / FrameRateOf(d.format));
    if (epoch != d.stream_epoch) {
      epoch = d.stream_epoch;
      next = Clock::now() + interval;
    }
    const bool stopped = d.producer_wake.wait_until(
        lock, next, [&] { return !d.streaming || d.stream_epoch != epoch; });
    if (stopped) continue;
    // A late frame does not make the next ones come in a burst.
    next = std::max(next + interval, Clock::now());
    RefreshPlug(d);
    if (!d.streaming || Stalled()) continue;
    const v4l2_pix_format format = d.format;
    const std::uint32_t sequence = d.sequence++;
    const timeval stamp = MonotonicNow();
    lock.unlock();
    const long long cpu = ThreadCpuNs();
    Make(format, sequence, frame);
    camera_cpu_ns.fetch_add(ThreadCpuNs() - cpu, std::memory_order_relaxed);
    WriteReport();
    lock.lock();
    if (d.streaming && d.stream_epoch == epoch) Deliver(d, sequence, stamp, frame);
  }
}

}  // namespace

void StartProducer(Device& d) {
  if (d.producer_started) return;
  d.producer_started = true;
  std::thread(Film, &d).detach();
}

double CameraCpuSeconds() { return static_cast<double>(camera_cpu_ns.load()) / 1e9; }
unsigned long FramesSent() { return frames_sent.load(); }

}  // namespace fake_webcam
