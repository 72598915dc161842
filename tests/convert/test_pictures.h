// Pictures made for the tests, rendered EPS files, and how close two pictures are.
#pragma once

#include <Magick++.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vellumark::testing {

struct Rgb {
  unsigned char red, green, blue;
};

// A picture of the given size with each pixel from `pixel(x, y)`.
Magick::Image MakePicture(std::size_t width, std::size_t height,
                          const std::function<Rgb(std::size_t x, std::size_t y)>& pixel);

// A smooth, colourful picture: red across, green down, blue in rings.
Magick::Image ColourfulPicture(std::size_t width, std::size_t height);

// A picture of one colour.
Magick::Image SolidPicture(std::size_t width, std::size_t height, Rgb colour);

// Random 8-bit pixels from `seed`: each pixel gray (all channels alike) or of three channels
// drawn on their own.
Magick::Image NoisePicture(std::size_t width, std::size_t height, bool gray, unsigned seed);

// The bytes the picture has when written in `format` ("PNG", "JPEG", ...).
std::string EncodedBytes(Magick::Image picture, const std::string& format);

// The picture as the library reads it back from a file of `format`.
Magick::Image ReadBack(const Magick::Image& picture, const std::string& format);

// The CRC-32 that PNG chunks carry.
std::uint32_t Crc32(const std::string& bytes);

// A PNG's bytes with one more chunk, with its checksum, right after the header chunk.
std::string WithPngChunk(const std::string& png, const std::string& type, const std::string& data);

// Saves in the format the file name's ending selects.
void SavePicture(Magick::Image picture, const std::string& path);

// Renders the first page of a PostScript or PDF file with Ghostscript at `dpi`, with the
// options given (such as a fixed page size).
Magick::Image RenderWithGhostscript(const std::string& path, double dpi,
                                    const std::vector<std::string>& options = {});

// Renders an EPS file with Ghostscript at `dpi`, cropped to its bounding box.
Magick::Image RenderEps(const std::string& eps_path, double dpi);

// Peak signal-to-noise ratio of two pictures of the same size over 8-bit RGB, in decibels.
double Psnr(const Magick::Image& a, const Magick::Image& b);

// The colour of one pixel in 8-bit channels.
Rgb PixelAt(const Magick::Image& picture, std::size_t x, std::size_t y);

}  // namespace vellumark::testing
