// Starting programs with the emulated webcam loaded. A sanitizer runtime insists on being the
// first library of a process: when this process runs under one, that runtime goes first in
// LD_PRELOAD and the emulation after it, so that programs built the same way start.
#pragma once

#include <string>
#include <vector>

namespace fake_webcam {

// The LD_PRELOAD value for a program that should see the emulated camera.
std::string PreloadValue();
// The emulated camera is loaded into this process.
bool LoadedHere();
// Starts this program again with the camera loaded, unless it is already; returns only when it
// is (or prints why it cannot be and exits with status 1).
void ReexecWithFakeWebcam(int argc, char** argv);

// A folder that the camera and the test share for one run (VELLUMARK_FAKE_WEBCAM_DIR): files
// there unplug the camera or stall it, and a lock there makes it busy for other processes.
class SharedFolder {
 public:
  SharedFolder();
  ~SharedFolder();
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;
  const std::string& path() const { return path_; }
  void Unplug(bool unplugged) const;
  void Stall(bool stalled) const;

 private:
  void Mark(const char* name, bool on) const;
  std::string path_;
};

}  // namespace fake_webcam
