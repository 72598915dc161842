// A program that shows the open-file dialog on the X display, for the real-input test: it opens
// FOLDER, and prints the path chosen (exit 0), or nothing when the dialog is cancelled (exit 1).
//   open_dialog_x11_program FOLDER
#include <cstdio>
#include <string>

#include "platform/api.h"
#include "platform/backend/x11_backend.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: open_dialog_x11_program FOLDER\n");
    return 2;
  }
  std::string problem;
  if (!platform::StartX11Backend(nullptr, &problem)) {
    std::fprintf(stderr, "open_dialog_x11_program: %s\n", problem.c_str());
    return 2;
  }
  char file[4096] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.lpstrFilter = "Pictures\0*.jpg;*.png\0\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof(file);
  ofn.lpstrInitialDir = argv[1];
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!GetOpenFileNameA(&ofn)) return 1;
  std::printf("%s\n", file);
  return 0;
}
