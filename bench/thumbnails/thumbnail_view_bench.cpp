// How fast the open-file dialog's thumbnail view fills a folder of 100 photo-like 4000 × 3000
// JPEGs, and whether its message loop ever stalls while the pictures are made. The dialog runs
// on a headless 1920 × 1080 screen, laid out as the program lays out its own (the frame at
// 90 % × 83 % of the screen, the file list grown with it), and is switched to thumbnails once
// the folder is read. Printed for a cold visit (empty cache) and a warm one (the next visit, a
// new dialog on the cache the first filled), on photos without and with the small picture
// cameras write into them, beside the floor: libjpeg-turbo's own djpeg -scale 1/8 of as many
// photos as there are cells, on every core:
//   - the time from the switch until every visible cell shows a picture (a camera's small one
//     counts), and until every visible cell shows its photo's own thumbnail;
//   - for the cold visit, the time until all 100 pictures are made and stored;
//   - the longest wait of a message posted to the dialog every 2 ms from another thread, from
//     the switch to the end (the longest stall of the dialog's message loop), and the median;
//     and the most CPU time the dialog's thread spent between two of those messages, the part
//     of a stall that is the dialog's own work rather than other programs holding the cores.
// The photos are made once and kept in the build folder; the cache goes to a temporary folder.
#include <stdlib.h>
#include <time.h>

#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/process_usage.h"
#include "bench/thumbnails/photo_folder.h"
#include "filedialog/dialog_layout.h"
#include "platform/api.h"
#include "platform/dialogs/file_view.h"
#include "platform/dialogs/file_view_thumbnail_layout.h"
#include "platform/dialogs/open_file_name.h"
#include "platform/testing/testing.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::dialogs::FileView;
using platform::dialogs::ThumbnailLayout;

constexpr UINT kPing = WM_APP + 0x51;
constexpr UINT_PTR kCheckTimer = 0x51;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One visit: the dialog, its pinger thread and what they measured.
struct Visit {
  std::string folder;
  bool wait_for_all = false;  // stay until every picture is made and stored

  HWND own = nullptr;
  bool switched = false;
  Clock::time_point start;
  double first_picture_ms = -1;  // every visible cell shows a picture, a camera's counting
  double visible_ms = -1;
  double all_ms = -1;
  double cpu_seconds = 0;  // of the whole process, from the switch to the end
  int visible_cells = 0;
  std::vector<double> waits_ms;
  double last_ping_cpu_ms = -1;
  double most_cpu_between_pings_ms = 0;
  std::atomic<bool> stop{false};
  std::thread pinger;
};

FileView* ViewOf(HWND own) { return platform::dialogs::FileViewOf(GetDlgItem(GetParent(own), lst2)); }

void StartPinger(Visit& visit) {
  visit.pinger = std::thread([&visit] {
    while (!visit.stop) {
      const auto sent = Clock::now().time_since_epoch();
      PostMessageA(visit.own, kPing, 0,
                   static_cast<LPARAM>(std::chrono::duration_cast<std::chrono::microseconds>(sent).count()));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
}

void Check(Visit& visit) {
  FileView* view = ViewOf(visit.own);
  if (!view) return;
  if (!visit.switched) {
    if (view->Folder() != visit.folder || view->Listing()) return;
    visit.switched = true;
    visit.start = Clock::now();
    visit.cpu_seconds = -vellumark::bench::CpuSeconds();
    SendMessageA(GetDlgItem(GetParent(visit.own), lst2), WM_COMMAND, ThumbnailLayout::kCommand, 0);
    return;
  }
  const auto* layout = dynamic_cast<const ThumbnailLayout*>(&view->Layout());
  if (!layout) return;
  if (visit.first_picture_ms < 0 && layout->VisibleWithoutPicture() == 0) {
    visit.first_picture_ms = MsSince(visit.start);
  }
  if (visit.visible_ms < 0 && layout->VisibleWaiting() == 0) {
    visit.visible_ms = MsSince(visit.start);
  }
  if (visit.visible_ms >= 0 && visit.all_ms < 0 && view->Thumbnails().Idle()) {
    visit.all_ms = MsSince(visit.start);
  }
  const bool done = visit.visible_ms >= 0 && (!visit.wait_for_all || visit.all_ms >= 0);
  if (done) {
    for (int item = 0; item < view->Model().Count(); ++item) {
      RECT cell = view->ItemClientRect(item), client;
      GetClientRect(GetDlgItem(GetParent(visit.own), lst2), &client);
      if (cell.top >= client.top && cell.bottom <= client.bottom) ++visit.visible_cells;
    }
    visit.cpu_seconds += vellumark::bench::CpuSeconds();
    KillTimer(visit.own, kCheckTimer);
    PostMessageA(GetParent(visit.own), WM_COMMAND, IDCANCEL, 0);
  }
}

UINT_PTR CALLBACK Hook(HWND own, UINT message, WPARAM, LPARAM lparam) {
  static Visit* visit = nullptr;
  switch (message) {
    case WM_INITDIALOG: {
      visit = reinterpret_cast<Visit*>(reinterpret_cast<OPENFILENAMEA*>(lparam)->lCustData);
      visit->own = own;
      vellumark::LayOutDialogFrame(*CWnd::FromHandle(GetParent(own)), *CWnd::FromHandle(own), 0.9f,
                                   0.83f);
      SetTimer(own, kCheckTimer, 1, nullptr);
      StartPinger(*visit);
      return TRUE;
    }
    case WM_TIMER:
      Check(*visit);
      return TRUE;
    case kPing:
      if (visit->switched) {
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                             Clock::now().time_since_epoch()).count();
        visit->waits_ms.push_back(static_cast<double>(now - static_cast<long long>(lparam)) / 1000.0);
        const double cpu = ThreadCpuMs();
        if (visit->last_ping_cpu_ms >= 0) {
          visit->most_cpu_between_pings_ms =
              std::max(visit->most_cpu_between_pings_ms, cpu - visit->last_ping_cpu_ms);
        }
        visit->last_ping_cpu_ms = cpu;
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void Run(Visit& visit) {
  OPENFILENAMEA ofn{};
  char file[4096] = "";
  ofn.lStructSize = sizeof(ofn);
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof(file);
  ofn.lpstrInitialDir = visit.folder.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  ofn.lpfnHook = Hook;
  ofn.lCustData = reinterpret_cast<LPARAM>(&visit);
  GetOpenFileNameA(&ofn);
  visit.stop = true;
  visit.pinger.join();
}

void Report(const char* what, Visit& visit) {
  std::sort(visit.waits_ms.begin(), visit.waits_ms.end());
  const double longest = visit.waits_ms.empty() ? 0 : visit.waits_ms.back();
  const double median = visit.waits_ms.empty() ? 0 : visit.waits_ms[visit.waits_ms.size() / 2];
  std::printf("%-28s %2d visible cells: a picture in each after %6.0f ms, their own after %6.0f ms",
              what, visit.visible_cells, visit.first_picture_ms, visit.visible_ms);
  if (visit.all_ms >= 0) std::printf("   all made and stored after %6.0f ms", visit.all_ms);
  std::printf("\n%-28s message waits: longest %5.1f ms, median %4.2f ms (%zu pings); the dialog "
              "thread's most CPU between two: %4.1f ms; process CPU %.2f s\n",
              "", longest, median, visit.waits_ms.size(), visit.most_cpu_between_pings_ms,
              visit.cpu_seconds);
}

// What libjpeg-turbo alone takes to decode `count` of the photos at an eighth of their size
// (djpeg -scale 1/8), each in a process of its own, as many at a time as there are cores: the
// floor under a first screen of that many cells.
void ReportFloor(const std::vector<std::string>& photos, int count) {
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  const double cpu_before = vellumark::bench::ChildrenCpuSeconds();
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> runners;
  std::atomic<int> next{0};
  for (unsigned core = 0; core < cores; ++core) {
    runners.emplace_back([&] {
      for (int i; (i = next++) < count;) {
        const std::string command =
            "djpeg -scale 1/8 -outfile /dev/null '" + photos[static_cast<std::size_t>(i) % photos.size()] + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "djpeg failed\n");
      }
    });
  }
  for (std::thread& runner : runners) runner.join();
  const double cpu = vellumark::bench::ChildrenCpuSeconds() - cpu_before;
  std::printf("%-28s %2d photos decoded after %6.0f ms (CPU %.1f ms a photo)\n",
              "floor: djpeg -scale 1/8", count, MsSince(start), cpu * 1e3 / count);
}

void Visits(const char* what, const std::vector<std::string>& photos, int* cells) {
  std::string cache = std::filesystem::temp_directory_path() / "vellumark-view-bench-XXXXXX";
  if (mkdtemp(cache.data()) == nullptr) return;
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);  // never the real user's cache
  const std::string folder = std::filesystem::path(photos.front()).parent_path();
  Visit cold;
  cold.folder = folder;
  cold.wait_for_all = true;
  Run(cold);
  Report((std::string(what) + ", cold").c_str(), cold);
  Visit warm;
  warm.folder = folder;
  Run(warm);
  Report((std::string(what) + ", warm").c_str(), warm);
  *cells = cold.visible_cells;
  std::filesystem::remove_all(cache);
}

}  // namespace

int main() {
  const std::string data = VELLUMARK_BINARY_DIR "/bench-data/thumbnails";
  const std::vector<std::string> photos = vellumark::bench::PhotoFolder(data, 100);
  const std::vector<std::string> camera = vellumark::bench::CameraPhotoFolder(data, 100);
  platform::testing::StartHeadless(1920, 1080);

  std::printf("The thumbnail view on %zu photo-like 4000x3000 JPEGs, 1920x1080, %u cores:\n",
              photos.size(), std::thread::hardware_concurrency());
  int cells = 0;
  Visits("plain photos", photos, &cells);
  Visits("with cameras' small pictures", camera, &cells);
  ReportFloor(photos, cells);
  return 0;
}
