// The pictures the benchmark converts, made once and kept in the build folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "convert/conversion_report.h"

namespace vellumark::bench {

// The folder in the build tree that keeps the pictures from run to run, made when missing; the
// image library is ready once it returns.
std::string FixtureFolder();

// A 4000 x 3000 photo-like JPEG (a plasma fractal: smooth colour fields with fine detail).
std::string PhotoJpeg(const std::string& folder);

// A photo as a camera writes it, of `width` x `height`: smooth colour fields with fine detail and
// sensor grain, 4:2:0 chroma, quality 92. `seed` picks the picture; each is made once.
std::string CameraJpeg(const std::string& folder, std::size_t width, std::size_t height,
                       unsigned seed);

// A 640 x 480 PNG of the same kind.
std::string ScreenPng(const std::string& folder);

// A 600 x 400 PNG photo (8 bits a channel, as cameras and editors save them).
std::string PhotoPng(const std::string& folder);

// A 1200 x 900 PNG line drawing: thin black and coloured lines, shapes and text on white.
std::string LineDrawingPng(const std::string& folder);

// `count` small pictures (400 x 300 photos, PNG and JPEG in turn) in a folder of their own.
std::vector<std::string> SmallPictures(const std::string& folder, int count);

// ImageMagick's convert program itself. Debian installs it as convert-im6.q16; "convert" earlier
// in PATH may be a wrapper, whose own start-up would then count in the figures.
std::string ImageMagickConvert();

// The recipe as a command line for that program, from `source` to the EPS `output`; it writes
// the same EPS as ours, title and date aside.
std::vector<std::string> ConvertCommandLine(const std::string& source, ColourMode mode,
                                            const std::string& output);

}  // namespace vellumark::bench
