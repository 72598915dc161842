// Figures of the capture windows on the emulated USB webcam (tests/fake_webcam), through the
// real V4L2 driver, libv4l2 and libv4lconvert: the preview's frame rate and CPU per frame at
// 640 × 480 and 1920 × 1080 MJPEG, grab latency, and v4l2-ctl --stream-mmap reading the same
// camera as the floor; then 10 000 grabs with the process's descriptors and memory along the
// way. The camera's own drawing and encoding is taken out of every CPU figure. Each part runs
// in a process of its own, started with the camera's settings.
//
//   platform_webcam_bench            every part
//   platform_webcam_bench PART ...   one part (preview W H, latency W H, floor W H, grabs N)
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/process_usage.h"
#include "platform/api.h"
#include "platform/testing/testing.h"
#include "tests/fake_webcam/preload_environment.h"
#include "tests/fake_webcam/process_figures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CameraCpu() {
  using Reader = double (*)();
  static const auto read = reinterpret_cast<Reader>(dlsym(RTLD_DEFAULT, "vellumark_fake_webcam_camera_cpu_seconds"));
  return read ? read() : 0;
}

int frames_seen = 0;
LRESULT CountFrame(HWND, LPVIDEOHDR) {
  ++frames_seen;
  return TRUE;
}

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void Pump(Clock::time_point until) {
  MSG msg;
  while (Clock::now() < until) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&msg);
    } else {
      Sleep(1);
    }
  }
}

HWND Connect(HWND parent, DWORD style, int width, int height) {
  HWND w = capCreateCaptureWindowA(nullptr, style, 0, 0, width, height, parent, 0);
  SendMessageA(w, WM_CAP_SET_CALLBACK_FRAME, 0, reinterpret_cast<LPARAM>(CountFrame));
  if (!SendMessageA(w, WM_CAP_DRIVER_CONNECT, 0, 0)) {
    std::fprintf(stderr, "the emulated camera does not connect\n");
    std::exit(1);
  }
  BITMAPINFOHEADER h{};
  SendMessageA(w, WM_CAP_GET_VIDEOFORMAT, sizeof(h), reinterpret_cast<LPARAM>(&h));
  h.biWidth = width;
  h.biHeight = height;
  SendMessageA(w, WM_CAP_SET_VIDEOFORMAT, sizeof(h), reinterpret_cast<LPARAM>(&h));
  return w;
}

// A preview at 33 ms into a visible window for 5 seconds.
void Preview(int width, int height) {
  platform::testing::StartHeadless(2000, 1200);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = "WebcamBenchHost";
  RegisterClassExA(&wc);
  HWND host = CreateWindowExA(0, "WebcamBenchHost", "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                              0, width + 20, height + 40, nullptr, nullptr, nullptr, nullptr);
  HWND w = Connect(host, WS_CHILD | WS_VISIBLE, width, height);
  SendMessageA(w, WM_CAP_SET_PREVIEWRATE, 33, 0);
  // The first frames start the camera: counted from the second second.
  SendMessageA(w, WM_CAP_SET_PREVIEW, TRUE, 0);
  Pump(Clock::now() + std::chrono::seconds(1));
  frames_seen = 0;
  const double cpu = vellumark::bench::CpuSeconds() - CameraCpu();
  const auto start = Clock::now();
  Pump(start + std::chrono::seconds(5));
  const double seconds = Seconds(Clock::now() - start);
  const double used = vellumark::bench::CpuSeconds() - CameraCpu() - cpu;
  std::printf("preview %dx%d MJPEG at 33 ms: %.1f frames/s, %.2f ms CPU a frame (%.0f %% of a core)\n",
              width, height, frames_seen / seconds, 1000 * used / std::max(frames_seen, 1),
              100 * used / seconds);
  DestroyWindow(host);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// WM_CAP_GRAB_FRAME one after the other, and after the camera was left alone a while (every
// buffer filled, so the grab waits for a new frame rather than give an old one).
void Latency(int width, int height) {
  platform::testing::StartHeadless();
  HWND w = Connect(nullptr, WS_POPUP, width, height);
  SendMessageA(w, WM_CAP_GRAB_FRAME, 0, 0);
  for (const int idle_ms : {0, 20, 500}) {
    std::vector<double> ms;
    for (int i = 0; i < (idle_ms >= 500 ? 10 : 40); ++i) {
      if (idle_ms) Sleep(static_cast<DWORD>(idle_ms));
      const auto start = Clock::now();
      SendMessageA(w, WM_CAP_GRAB_FRAME, 0, 0);
      ms.push_back(1000 * Seconds(Clock::now() - start));
    }
    std::printf("grab %dx%d MJPEG after %d ms idle: median %.1f ms, worst %.1f ms\n", width,
                height, idle_ms, Median(ms), *std::max_element(ms.begin(), ms.end()));
  }
  DestroyWindow(w);
}

// v4l2-ctl streaming 150 frames from the same camera: the floor of getting frames at all.
void Floor(int width, int height) {
  const std::string report = "/tmp/vellumark-webcam-floor-" + std::to_string(getpid());
  setenv("VELLUMARK_FAKE_WEBCAM_REPORT", report.c_str(), 1);
  setenv("LD_PRELOAD", fake_webcam::PreloadValue().c_str(), 1);
  const std::string format = "--set-fmt-video=width=" + std::to_string(width) +
                             ",height=" + std::to_string(height) + ",pixelformat=MJPG";
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl("/usr/bin/v4l2-ctl", "v4l2-ctl", "-d", "/dev/video0", format.c_str(), "--stream-mmap",
          "--stream-count=150", "--stream-to=/dev/null", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds = Seconds(Clock::now() - start);
  double camera = 0;
  std::ifstream in(report);
  std::string key;
  while (in >> key) {
    if (key == "camera_cpu_seconds") in >> camera;
  }
  std::remove(report.c_str());
  const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6 - camera;
  std::printf("floor: v4l2-ctl --stream-mmap %dx%d MJPEG: %.1f frames/s, %.2f ms CPU a frame%s\n",
              width, height, 150 / seconds, 1000 * cpu / 150,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : " (v4l2-ctl failed)");
}

// Grabs and copies in a row (160 × 120 YUYV from a fast camera), with what the process holds.
void Grabs(int count) {
  platform::testing::StartHeadless();
  HWND w = Connect(nullptr, WS_POPUP, 160, 120);
  const auto start = Clock::now();
  for (int i = 0; i <= count; ++i) {
    if (i % (count / 5) == 0) {
      std::printf("after %5d grabs: %d descriptors, %ld kB resident\n", i, fake_webcam::OpenDescriptors(), fake_webcam::ResidentKb());
    }
    if (!SendMessageA(w, WM_CAP_GRAB_FRAME, 0, 0) || !SendMessageA(w, WM_CAP_EDIT_COPY, 0, 0)) {
      std::printf("grab %d failed\n", i);
      break;
    }
  }
  std::printf("%d grabs and copies in %.1f s\n", count, Seconds(Clock::now() - start));
  DestroyWindow(w);
}

// Runs one part in a process of its own, with the camera's settings in `env`.
void RunPart(const char* self, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(self)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    const std::vector<std::string> mjpeg = {"VELLUMARK_FAKE_WEBCAM_MJPEG_ONLY=1"};
    for (const char* size : {"640", "1920"}) {
      const std::string h = std::string(size) == "640" ? "480" : "1080";
      RunPart(argv[0], {"preview", size, h}, mjpeg);
      RunPart(argv[0], {"latency", size, h}, mjpeg);
      RunPart(argv[0], {"floor", size, h}, mjpeg);
    }
    RunPart(argv[0], {"grabs", "10000"}, {"VELLUMARK_FAKE_WEBCAM_FPS=1000"});
    return 0;
  }
  const std::string part = argv[1];
  if (part != "floor") fake_webcam::ReexecWithFakeWebcam(argc, argv);
  const int a = argc > 2 ? std::atoi(argv[2]) : 0, b = argc > 3 ? std::atoi(argv[3]) : 0;
  if (part == "preview") Preview(a, b);
  if (part == "latency") Latency(a, b);
  if (part == "floor") Floor(a, b);
  if (part == "grabs") Grabs(a);
  std::fflush(stdout);
  std::_Exit(0);
}
