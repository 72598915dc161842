// The pictures the benchmark converts, made once and kept in the build folder.
#pragma once

#include <string>

namespace vellumark::bench {

// The folder in the build tree that keeps the pictures from run to run, made when missing; the
// image library is ready once it returns.
std::string FixtureFolder();

// A 4000 x 3000 photo-like JPEG (a plasma fractal: smooth colour fields with fine detail).
std::string PhotoJpeg(const std::string& folder);

// A 640 x 480 PNG of the same kind.
std::string ScreenPng(const std::string& folder);

}  // namespace vellumark::bench
