// Long use of the previewing dialog in one process, as a person's day with the program: cycles
// of opening the dialog, moving between two folders of pictures in both views with a picture
// selected and previewed in each, and cancelling; then conversions chosen through the dialog.
// Prints the process's resident memory, open descriptors and threads against the cycles, which
// must stay flat once the caches are full.
//
//   long_use_bench [--x11] [--cycles N] [--conversions N] [--every N]
//
// Headless unless --x11 (a private Xvfb). Defaults: 2000 cycles, 500 conversions, a row every
// 100 cycles (and every 25 conversions).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <Magick++.h>

#include "bench/support/process_usage.h"
#include "convert/convert_to_eps2.h"
#include "filedialog/my_file_dialog.h"
#include "platform/api.h"
#include "platform/backend/x11_backend.h"
#include "platform/dialogs/file_view.h"
#include "platform/testing/testing.h"

namespace {

using platform::dialogs::FileViewOf;

constexpr UINT_PTR kStepTimer = 77;
constexpr int kFileNameEdit = 1152;

long ResidentKiB() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int CountEntries(const char* folder) {
  DIR* dir = opendir(folder);
  if (!dir) return -1;
  int count = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count - (std::strcmp(folder, "/proc/self/fd") == 0 ? 1 : 0);  // the listing's own
}

void PrintRow(const char* what, int done) {
  std::printf("%-12s %6d   rss %7ld KiB   descriptors %4d   threads %3d\n", what, done,
              ResidentKiB(), CountEntries("/proc/self/fd"), CountEntries("/proc/self/task"));
  std::fflush(stdout);
}

// Two folders of a few photos each, written once.
void MakePictures(const std::string& folder, int count, int seed) {
  mkdir(folder.c_str(), 0755);
  for (int i = 0; i < count; ++i) {
    const std::string path = folder + "/photo" + std::to_string(i) + ".jpg";
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) continue;
    Magick::Image image(Magick::Geometry(1600, 1200), Magick::Color("white"));
    image.read("plasma:fractal");
    image.resize(Magick::Geometry(1600 + seed * 10, 1200));
    image.write(path);
  }
}

// One run of the dialog, driven from a timer on its own thread: the steps of a cycle, then
// Cancel, or Open with `choose` when it is set.
class DrivenDialog : public vellumark::MyFileDialog {
 public:
  DrivenDialog(std::vector<std::string> steps, std::string choose)
      : MyFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     "Pictures|*.jpg;*.png|"),
        steps_(std::move(steps)), choose_(std::move(choose)) {}

 protected:
  void OnInitDone() override {
    MyFileDialog::OnInitDone();
    ::SetTimer(m_hWnd, kStepTimer, 5, nullptr);
  }

  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_TIMER && wparam == kStepTimer) {
      Step();
      return 0;
    }
    return MyFileDialog::WindowProc(message, wparam, lparam);
  }

 private:
  // Each step waits for the folder shown to be read; a step is "folder:PATH", "view" (the
  // other view), or "select:NAME" (selected and previewed).
  void Step() {
    HWND frame = ::GetParent(m_hWnd);
    auto* view = FileViewOf(::GetDlgItem(frame, vellumark::kFileViewId));
    if (!view || view->Listing()) return;
    if (next_ == steps_.size()) {
      ::KillTimer(m_hWnd, kStepTimer);
      if (choose_.empty()) {
        ::PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
      } else {
        ::SetDlgItemTextA(frame, kFileNameEdit, choose_.c_str());
        ::PostMessageA(frame, WM_COMMAND, IDOK, 0);
      }
      ++next_;
      return;
    }
    if (next_ > steps_.size()) return;
    const std::string& step = steps_[next_++];
    if (step.rfind("folder:", 0) == 0) {
      ::SetDlgItemTextA(frame, kFileNameEdit, step.substr(7).c_str());
      ::SendMessageA(frame, WM_COMMAND, IDOK, 0);
    } else if (step == "view") {
      ToggleViewMode();
    } else if (step.rfind("select:", 0) == 0) {
      view->SelectName(step.substr(7));
    }
  }

  std::vector<std::string> steps_;
  std::string choose_;
  std::size_t next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bool x11 = false;
  int cycles = 2000, conversions = 500, every = 100;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--x11") == 0) x11 = true;
    else if (std::strcmp(argv[i], "--cycles") == 0 && i + 1 < argc) cycles = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--conversions") == 0 && i + 1 < argc) conversions = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--every") == 0 && i + 1 < argc) every = std::max(1, std::atoi(argv[++i]));
  }
  if (x11) {
    if (vellumark::bench::StartXvfb() < 0 || !platform::StartX11Backend()) {
      std::fprintf(stderr, "long_use_bench: no X server\n");
      return 1;
    }
  } else {
    platform::testing::StartHeadless(1280, 1024);
  }
  Magick::InitializeMagick(*argv);
  const std::string root = "/tmp/vellumark-long-use-bench";
  mkdir(root.c_str(), 0755);
  const std::string a = root + "/a", b = root + "/b";
  MakePictures(a, 6, 0);
  MakePictures(b, 6, 1);

  std::printf("long use of the dialog (%s): %d cycles, then %d conversions\n",
              x11 ? "x11" : "headless", cycles, conversions);
  PrintRow("start", 0);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    const bool odd = cycle % 2 == 1;
    DrivenDialog dialog({"folder:" + a, "select:photo" + std::to_string(cycle % 6) + ".jpg", "view",
                         "folder:" + b, "select:photo" + std::to_string((cycle + 3) % 6) + ".jpg",
                         odd ? "view" : "folder:" + a},
                        "");
    dialog.DoModal();
    if (cycle % every == 0) PrintRow("cycles", cycle);
  }
  for (int done = 1; done <= conversions; ++done) {
    const std::string picture = (done % 2 ? a : b) + "/photo" + std::to_string(done % 6) + ".jpg";
    DrivenDialog dialog({"folder:" + (done % 2 ? a : b)}, picture);
    if (dialog.DoModal() != IDOK ||
        vellumark::ConvertToEps2(static_cast<LPCSTR>(dialog.GetPathName()), done % 2) < 0) {
      std::fprintf(stderr, "long_use_bench: conversion %d of %s failed\n", done, picture.c_str());
      return 1;
    }
    if (done % std::max(1, every / 4) == 0) PrintRow("conversions", done);
  }
  return 0;
}
