/*
 * Gets a process running with the emulated webcam preloaded, and gives tests a temporary folder to
 * steer it. ReexecWithFakeWebcam sets LD_PRELOAD from PreloadValue and replaces the process with
 * itself, with an environment variable marking that this was done. SharedFolder signals through
 * the existence of empty files and removes the folder when destroyed.
 */
#include "tests/fake_webcam/preload_environment.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fake_webcam {
namespace {

// The sanitizer runtime loaded into this process, or "".
std::string SanitizerRuntime() {
  std::string found;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const char* name = info->dlpi_name ? info->dlpi_name : "";
        const char* base = std::strrchr(name, '/');
        base = base ? base + 1 : name;
        for (const char* runtime : {"libasan.so", "libtsan.so"}) {
          // Compares only the start of the file name, so a library with a version suffix after
          // ".so" matches too.
          if (std::strncmp(base, runtime, std::strlen(runtime)) == 0) {
            *static_cast<std::string*>(data) = name;
            // A nonzero result ends the walk at the first match.
            return 1;
          }
        }
        return 0;
      },
      &found);
  return found;
}

}  // namespace

std::string PreloadValue() {
  const std::string runtime = SanitizerRuntime();
  return (runtime.empty() ? "" : runtime + ":") + VELLUMARK_FAKE_WEBCAM_LIBRARY;
}

bool LoadedHere() { return dlsym(RTLD_DEFAULT, "vellumark_fake_webcam_loaded") != nullptr; }

void ReexecWithFakeWebcam(int, char** argv) {
  if (LoadedHere()) return;
  // Already restarted once and still not loaded: without this check the process would restart
  // itself forever.
  if (std::getenv("VELLUMARK_FAKE_WEBCAM_REEXEC")) {
    std::fprintf(stderr, "the emulated webcam %s did not load through LD_PRELOAD=%s\n",
                 VELLUMARK_FAKE_WEBCAM_LIBRARY, std::getenv("LD_PRELOAD"));
    std::exit(1);
  }
  setenv("VELLUMARK_FAKE_WEBCAM_REEXEC", "1", 1);
  setenv("LD_PRELOAD", PreloadValue().c_str(), 1);
  // Runs the same binary however it was started, with the environment set above; it returns only
  // on failure.
  execv("/proc/self/exe", argv);
  std::perror("cannot start again with the emulated webcam");
  std::exit(1);
}

SharedFolder::SharedFolder() {
  char name[] = "/tmp/vellumark-webcam-XXXXXX";
  // If mkdtemp fails, path_ stays empty and the destructor removes nothing.
  if (mkdtemp(name)) path_ = name;
}

SharedFolder::~SharedFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void SharedFolder::Mark(const char* name, bool on) const {
  const std::filesystem::path file = std::filesystem::path(path_) / name;
  if (on) {
    // The temporary stream creates the file and closes it at once; its existence is the whole
    // message.
    std::ofstream{file};
  } else {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
}

void SharedFolder::Unplug(bool unplugged) const { Mark("unplugged", unplugged); }
void SharedFolder::Stall(bool stalled) const { Mark("stalled", stalled); }

}  // namespace fake_webcam
