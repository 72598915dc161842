// How long the previewing open-file dialog takes from a selection to the picture in its pane,
// and how long it takes to repaint an unchanged selection. The real dialog runs on a headless
// screen of 1024 × 768 and of 1920 × 1080 pixels; from inside its modal loop the benchmark
// selects files in the file view and handles messages until none is left, by which time
// CDN_SELCHANGE has been handled and the posted paint has put the picture into the pane (checked
// after each measurement). Each kind of picture comes twice, so that every selection is a file
// the pane did not show before: a 4000 × 3000 JPEG, a 1200 × 900 PNG and a 2000 × 1500 TIFF.
//
// Prints the median and the fastest of the runs in milliseconds of wall time, and the process's
// CPU time per run (all its threads: the image library resizes on several), which says more
// than the wall time on a busy machine.
#include <Magick++.h>
#include <stdlib.h>

#include <cstdio>
#include <functional>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/convert/stopwatch.h"
#include "bench/support/process_usage.h"
#include "convert/magick_setup.h"
#include "filedialog/my_file_dialog.h"
#include "platform/api.h"
#include "platform/dialogs/file_view.h"
#include "platform/testing/testing.h"

namespace {

using vellumark::MyFileDialog;
using vellumark::bench::Measure;
using vellumark::bench::Timing;

constexpr int kRuns = 15;

struct Kind {
  std::string name;
  std::string files[2];  // two pictures of this kind, selected in turn
};

// The pictures, written once into a private temporary folder.
class Pictures {
 public:
  Pictures() {
    std::string pattern = std::filesystem::temp_directory_path() / "vellumark-preview-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    vellumark::EnsureMagickInitialised();
    MagickCore::SetRandomSecretKey(6);  // the same plasma every run
    Add("JPEG 4000 x 3000", "jpg", 4000, 3000);
    Add("PNG 1200 x 900", "png", 1200, 900);
    Add("TIFF 2000 x 1500", "tif", 2000, 1500);
  }
  ~Pictures() { std::filesystem::remove_all(folder_); }

  const std::string& Folder() const { return folder_; }
  const std::vector<Kind>& Kinds() const { return kinds_; }

 private:
  void Add(const std::string& name, const std::string& extension, int width, int height) {
    Kind kind{name, {}};
    for (int i = 0; i < 2; ++i) {
      Magick::Image photo;
      photo.size(Magick::Geometry(width, height));
      photo.read(i == 0 ? "plasma:fractal" : "plasma:orange-navy");
      photo.quality(90);
      kind.files[i] = extension + std::to_string(i) + "." + extension;
      photo.write(folder_ + "/" + kind.files[i]);
    }
    kinds_.push_back(kind);
  }

  std::string folder_;
  std::vector<Kind> kinds_;
};

// The dialog, which runs the measurements from inside its modal loop once it is up.
class BenchDialog : public MyFileDialog {
 public:
  BenchDialog(const Pictures& pictures, const char* screen)
      : MyFileDialog(TRUE, nullptr, nullptr, 0x1804, "Pictures|*.jpg;*.png;*.tif|", nullptr),
        pictures_(pictures),
        screen_(screen) {
    m_ofn.lpstrInitialDir = pictures_.Folder().c_str();
  }

 protected:
  static constexpr UINT kRunMessage = WM_USER + 77;

  void OnInitDone() override {
    MyFileDialog::OnInitDone();
    PostMessage(kRunMessage);
  }
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message != kRunMessage) return MyFileDialog::WindowProc(message, wparam, lparam);
    RunAll();
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, IDCANCEL, 0);
    return 0;
  }

 private:
  platform::dialogs::FileView* View() const {
    return platform::dialogs::FileViewOf(::GetDlgItem(::GetParent(m_hWnd), vellumark::kFileViewId));
  }

  void WaitUntilListed() {
    for (;;) {
      platform::testing::PumpMessages();
      platform::dialogs::FileView* view = View();
      if (view != nullptr && !view->Listing() && view->Folder() == pictures_.Folder()) return;
      Sleep(1);
    }
  }

  // Selects `name` in the file view and handles everything that follows.
  void Select(const std::string& name) {
    View()->SelectName(name);
    platform::testing::PumpMessages();
  }

  // The pane holds a picture: its middle is no longer the empty pane's face.
  bool PaneHoldsPicture() const {
    HWND pane = ::GetDlgItem(::GetParent(m_hWnd), vellumark::kPreviewPaneId);
    const platform::testing::Pixels pixels = platform::testing::ReadWindowPixels(pane);
    return pixels.width > 0 &&
           pixels.ColorAt(pixels.width / 2, pixels.height / 2) != GetSysColor(COLOR_BTNFACE);
  }

  void Report(const std::string& what, const Timing& t, double cpu_ms, bool holds) const {
    std::printf("%-10s %-46s median %8.2f ms  fastest %8.2f ms  CPU %8.2f ms%s\n", screen_,
                what.c_str(), t.median_ms, t.min_ms, cpu_ms, holds ? "" : "  (pane empty!)");
    std::fflush(stdout);
  }

  // Measures `work` and the CPU time it takes on average.
  static std::pair<Timing, double> MeasureWithCpu(const std::function<void()>& work) {
    const double cpu_before = vellumark::bench::CpuSeconds();
    const Timing timing = Measure(kRuns, work);
    const double cpu_ms = (vellumark::bench::CpuSeconds() - cpu_before) * 1000 / (kRuns + 1);
    return {timing, cpu_ms};
  }

  void RunAll() {
    WaitUntilListed();
    for (const Kind& kind : pictures_.Kinds()) {
      int turn = 0;
      const auto [selection, selection_cpu] =
          MeasureWithCpu([&] { Select(kind.files[turn++ % 2]); });
      Report("selection to picture, " + kind.name, selection, selection_cpu, PaneHoldsPicture());
      HWND frame = ::GetParent(m_hWnd);
      const int decodes = preview_cache().decodes();
      const auto [repaint, repaint_cpu] = MeasureWithCpu([&] {
        ::PostMessageA(frame, WM_PAINT, 0, 0);
        platform::testing::PumpMessages();
      });
      Report("repaint, unchanged selection, " + kind.name, repaint, repaint_cpu,
             PaneHoldsPicture() && preview_cache().decodes() == decodes);
    }
  }

  const Pictures& pictures_;
  const char* screen_;
};

}  // namespace

int main() {
  const Pictures pictures;
  struct Screen {
    int width, height;
    const char* name;
  };
  for (const Screen& screen : {Screen{1024, 768, "1024x768"}, Screen{1920, 1080, "1920x1080"}}) {
    platform::testing::StartHeadless(screen.width, screen.height);
    BenchDialog dialog(pictures, screen.name);
    dialog.DoModal();
  }
  return 0;
}
