// The open-file dialog on large folders, as a person meets it: the time from DoModal to the
// first painted list of a folder of 10 000 files, the time from asking for another such folder
// to its first painted list, and the longest the dialog's message loop is held up while folders
// are read (measured as the longest wait of a message posted every millisecond by another
// thread, as input would be). Prints figures; headless unless --x11 (a private Xvfb).
//
//   open_dialog_bench [--x11] [--files N] [--switches N] [--screen WIDTHxHEIGHT]
//
// The screen is 1280 × 1024 unless given; the scale factor is the environment's, so that
//   VELLUMARK_SCALE=2 open_dialog_bench --x11 --screen 3840x2160
// measures the dialog on a high-density screen.
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/support/process_usage.h"
#include "platform/api.h"
#include "platform/backend/x11_backend.h"
#include "platform/dialogs/file_view.h"
#include "platform/framework/framework.h"
#include "platform/testing/testing.h"
#include "platform/window/scale.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::dialogs::FileViewOf;

constexpr UINT kPing = WM_APP + 7;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the calling thread.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A folder of `count` empty picture files with names of a camera, a scanner and a person.
std::string MakeFolder(const std::string& path, int count) {
  mkdir(path.c_str(), 0755);
  char name[64];
  for (int i = 0; i < count; ++i) {
    switch (i % 3) {
      case 0: std::snprintf(name, sizeof(name), "IMG_%05d.JPG", i); break;
      case 1: std::snprintf(name, sizeof(name), "scan %d.png", i); break;
      default: std::snprintf(name, sizeof(name), "holiday-%d-beach.jpg", i); break;
    }
    const std::string file = path + "/" + name;
    const int fd = open(file.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
  return path;
}

// The dialog under measurement: records when the file view first paints items of the folder
// it waits for, how long posted pings waited, and runs the switches from a timer.
class BenchDialog : public CFileDialog {
 public:
  BenchDialog(std::string a, std::string b, int switches)
      : CFileDialog(TRUE, nullptr, nullptr, 0x1804, "Pictures|*.jpg;*.png|", nullptr),
        a_(std::move(a)), b_(std::move(b)), switches_left_(switches) {
    m_ofn.lpstrInitialDir = a_.c_str();
  }

  Clock::time_point started;
  double started_cpu_ms = 0;
  double first_paint_ms = -1;
  double first_paint_cpu_ms = -1;  // the dialog thread's CPU time until then
  std::vector<double> switch_ms;
  double longest_wait_listing_ms = 0;  // while a folder was being read
  double longest_wait_ms = 0;          // over the whole run
  // The most CPU time the dialog's thread spent between two pings: the part of a stall that
  // is the dialog's own work rather than other programs holding the processors.
  double longest_busy_ms = 0;
  int pings = 0;

  BOOL OnInitDialog() override {
    HWND view = ::GetDlgItem(::GetParent(m_hWnd), 1121);
    previous_view_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BenchDialog::ViewProc)));
    self_ = this;
    waiting_for_ = a_;
    asked_at_ = started;
    ::SetTimer(m_hWnd, 1, 10, nullptr);
    HWND own = m_hWnd;
    pinger_ = std::thread([this, own] {
      while (!stop_) {
        const auto at = Clock::now().time_since_epoch().count();
        PostMessageA(own, kPing, 0, static_cast<LPARAM>(at));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    return CFileDialog::OnInitDialog();
  }

  void StopPinger() {
    stop_ = true;
    if (pinger_.joinable()) pinger_.join();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == kPing) {
      const double waited = Ms(Clock::now() - Clock::time_point(Clock::duration(lparam)));
      ++pings;
      const double cpu = ThreadCpuMs();
      if (last_cpu_ms_ >= 0) longest_busy_ms = std::max(longest_busy_ms, cpu - last_cpu_ms_);
      last_cpu_ms_ = cpu;
      longest_wait_ms = std::max(longest_wait_ms, waited);
      if (Listing()) longest_wait_listing_ms = std::max(longest_wait_listing_ms, waited);
      return 0;
    }
    if (message == WM_TIMER && wparam == 1) {
      Step();
      return 0;
    }
    return CFileDialog::WindowProc(message, wparam, lparam);
  }

 private:
  bool Listing() const {
    auto* view = FileViewOf(::GetDlgItem(::GetParent(m_hWnd), 1121));
    return view && view->Listing();
  }

  // After each first paint: the next folder, until the switches are done.
  void Step() {
    if (!waiting_for_.empty() || Listing()) return;
    if (switches_left_-- <= 0) {
      ::KillTimer(m_hWnd, 1);
      ::EndDialog(::GetParent(m_hWnd), IDCANCEL);
      return;
    }
    HWND frame = ::GetParent(m_hWnd);
    waiting_for_ = (switch_ms.size() % 2 == 0) ? b_ : a_;
    ::SetDlgItemTextA(frame, 1152, waiting_for_.c_str());
    asked_at_ = Clock::now();
    ::SendMessageA(frame, WM_COMMAND, IDOK, 0);
  }

  static LRESULT CALLBACK ViewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam) {
    const LRESULT result = CallWindowProcA(self_->previous_view_proc_, view, message, wparam, lparam);
    if (message == WM_PAINT) self_->Painted(view);
    return result;
  }

  void Painted(HWND view) {
    auto* file_view = FileViewOf(view);
    if (waiting_for_.empty() || !file_view || file_view->Folder() != waiting_for_ ||
        file_view->Model().Count() == 0) {
      return;
    }
    const double ms = Ms(Clock::now() - asked_at_);
    if (first_paint_ms < 0) {
      first_paint_ms = ms;
      first_paint_cpu_ms = ThreadCpuMs() - started_cpu_ms;
    } else {
      switch_ms.push_back(ms);
    }
    waiting_for_.clear();
  }

  static inline BenchDialog* self_ = nullptr;
  double last_cpu_ms_ = -1;
  std::string a_, b_;
  int switches_left_;
  std::string waiting_for_;
  Clock::time_point asked_at_;
  WNDPROC previous_view_proc_ = nullptr;
  std::thread pinger_;
  std::atomic<bool> stop_{false};
};

}  // namespace

int main(int argc, char** argv) {
  bool x11 = false;
  int files = 10000, switches = 6;
  int width = 1280, height = 1024;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--x11") == 0) x11 = true;
    else if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 320 || height < 240) {
        std::fprintf(stderr, "open_dialog_bench: --screen takes WIDTHxHEIGHT\n");
        return 2;
      }
    }
    else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc) files = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--switches") == 0 && i + 1 < argc) switches = std::atoi(argv[++i]);
  }
  if (x11) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    if (vellumark::bench::StartXvfb(screen.c_str()) < 0 || !platform::StartX11Backend()) {
      std::fprintf(stderr, "open_dialog_bench: no X server\n");
      return 1;
    }
  } else {
    platform::testing::StartHeadless(width, height);
  }
  const std::string root = "/tmp/vellumark-open-dialog-bench-" + std::to_string(files);
  mkdir(root.c_str(), 0755);
  const std::string a = MakeFolder(root + "/a", files), b = MakeFolder(root + "/b", files);

  BenchDialog dialog(a, b, switches);
  dialog.started = Clock::now();
  dialog.started_cpu_ms = ThreadCpuMs();
  dialog.DoModal();
  dialog.StopPinger();

  std::vector<double> sorted = dialog.switch_ms;
  std::sort(sorted.begin(), sorted.end());
  std::printf("open-file dialog, folders of %d files (%s, %d x %d, scale %.2f)\n", files,
              x11 ? "x11 on Xvfb" : "headless", width, height, platform::ScaleFactor());
  std::printf("  DoModal to first painted list:   %8.1f ms (%.1f ms of it the dialog thread's CPU)\n",
              dialog.first_paint_ms, dialog.first_paint_cpu_ms);
  if (!sorted.empty()) {
    std::printf("  folder switch to first paint:    %8.1f ms median, %.1f ms worst (%zu switches)\n",
                sorted[sorted.size() / 2], sorted.back(), sorted.size());
  }
  std::printf("  longest loop stall while reading: %7.1f ms\n", dialog.longest_wait_listing_ms);
  std::printf("  longest loop stall overall:      %8.1f ms (%d pings)\n", dialog.longest_wait_ms, dialog.pings);
  std::printf("  most dialog-thread CPU between two pings: %.1f ms\n", dialog.longest_busy_ms);
  return dialog.first_paint_ms < 0 ? 1 : 0;
}
