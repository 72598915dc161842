// vellumark-capture: lists the capture drivers, or grabs one frame through CVFWCapture and saves
// it as a PNG picture, optionally from a live preview window. Start reading at main().
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/capture_cli.h"
#include "capture/capture_png.h"
#include "capture/capture_preview.h"
#include "capture/vfw_capture.h"
#include "platform/backend/x11_backend.h"

namespace {

using vellumark::CaptureOptions;
using vellumark::CVFWCapture;

int Fail(const std::string& message) {
  std::fprintf(stderr, "vellumark-capture: %s\n", message.c_str());
  return 1;
}

std::string reported_problem;
LRESULT KeepProblem(HWND, int, LPCSTR text) {
  reported_problem = text ? text : "";
  return TRUE;
}

// Why the driver at `index` cannot be connected, in its own words; "" when it connects now.
std::string WhyDriverRefuses(int index) {
  HWND window = capCreateCaptureWindowA(nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  if (!window) return "no capture window could be made";
  reported_problem.clear();
  SendMessageA(window, WM_CAP_SET_CALLBACK_ERRORA, 0, reinterpret_cast<LPARAM>(&KeepProblem));
  if (SendMessageA(window, WM_CAP_DRIVER_CONNECT, static_cast<WPARAM>(index), 0)) {
    SendMessageA(window, WM_CAP_DRIVER_DISCONNECT, 0, 0);
  }
  DestroyWindow(window);
  return reported_problem;
}

// Opens the driver at `position`; "" on success, else why not.
std::string OpenDriver(CVFWCapture& capture, int position) {
  if (capture.Open(position)) return "";
  int code = 0;
  char text[100];
  capture.GetError(&code, text);
  std::string reason = text;
  char name[80], version[80];
  // Enumeration stops at the first driver that cannot be connected: a driver at this position
  // that was never reached says why itself.
  if (code == 20 && capGetDriverDescriptionA(static_cast<UINT>(position), name, sizeof(name),
                                              version, sizeof(version))) {
    reason = WhyDriverRefuses(position);
    if (!reason.empty()) code = 1;
  }
  return vellumark::OpenFailureMessage(position, code, reason, CVFWCapture::driver_count);
}

int List() {
  CVFWCapture capture;
  // Opening enumerates the drivers, once per process.
  capture.Open(0);
  if (CVFWCapture::driver_count == 0) {
    std::string why = OpenDriver(capture, 0);
    return Fail(why);
  }
  for (int position = 0; position < CVFWCapture::driver_count; ++position) {
    char name[80] = "", version[80] = "";
    capGetDriverDescriptionA(static_cast<UINT>(CVFWCapture::driver_index_table[position]), name,
                             sizeof(name), version, sizeof(version));
    std::printf("%d\t%s\t%s\n", position, name, version);
  }
  return 0;
}

int Grab(const CaptureOptions& options) {
  if (options.preview) {
    std::string display, problem;
    if (!platform::StartX11Backend(&display, &problem)) {
      if (problem.empty()) problem = "cannot open display";
      return Fail(problem + " " + (display.empty() ? "(DISPLAY is not set)" : display) +
                  "; without --preview no display is needed");
    }
  }
  CVFWCapture capture;
  const std::string problem = OpenDriver(capture, options.device);
  if (!problem.empty()) return Fail(problem);
  if (options.preview && !vellumark::RunPreviewUntilGrab(capture)) {
    return Fail("no frame grabbed: the preview was closed");
  }
  int height = 0, width = 0;
  const BYTE* pixels = options.gray ? capture.GrabGray(&height, &width)
                                    : capture.GrabRGB(&height, &width, 0);
  if (options.preview) vellumark::ClosePreview(capture);
  if (!pixels) {
    int code = 0;
    char text[100];
    capture.GetError(&code, text);
    return Fail(std::string("no frame could be grabbed") + (text[0] ? ": " : "") + text);
  }
  const std::string saved =
      vellumark::SaveFrameAsPng(options.file, pixels, width, height, options.gray);
  if (!saved.empty()) return Fail("cannot write " + options.file + ": " + saved);
  std::printf("%s: %d x %d pixels, %s\n", options.file.c_str(), width, height,
              options.gray ? "gray" : "colour");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const vellumark::CaptureParse parse =
      vellumark::ParseCaptureOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.ok) {
    std::fprintf(stderr, "vellumark-capture: %s\n%s", parse.error.c_str(),
                 vellumark::kCaptureUsage);
    return 2;
  }
  const CaptureOptions& options = parse.options;
  switch (options.action) {
    case CaptureOptions::Action::kHelp:
      std::fputs(vellumark::kCaptureUsage, stdout);
      return 0;
    case CaptureOptions::Action::kVersion:
      std::printf("vellumark-capture %s\n", VELLUMARK_VERSION);
      return 0;
    default:
      break;
  }
  if (options.test_pattern) {
    platform::capture::InstallCaptureDriver(0, platform::capture::MakeTestPatternDriver(640, 480));
  }
  const int status = options.action == CaptureOptions::Action::kList ? List() : Grab(options);
  // The X display thread may still be busy with the last window changes, and libX11 does not
  // survive the process's exit handlers running beside it: a preview run ends here, its output
  // written and flushed.
  if (options.preview) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  }
  return status;
}
