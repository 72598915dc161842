/*
 * Builds pictures from a function of the pixel position, passes them through encoders, files or
 * Ghostscript, and measures how far a result is from its source. The three ready-made kinds of
 * picture go through one maker, which fills a packed 8-bit RGB buffer and has the library read it.
 * Comparison writes pictures back out in that same layout, so values are 0 to 255 at both ends.
 * PNG bytes can also be edited directly, to add a chunk that carries a valid checksum.
 */
#include "tests/convert/test_pictures.h"

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "convert/magick_setup.h"
#include "tests/convert/run_program.h"
#include "tests/convert/test_folder.h"

namespace vellumark::testing {

namespace {

// Works on a copy because writing pixels out is not a const operation in Magick++. The result
// holds rows from the top, three bytes a pixel: a 2 × 2 picture gives 12 bytes.
std::vector<unsigned char> RgbBytes(const Magick::Image& picture) {
  Magick::Image copy = picture;
  std::vector<unsigned char> bytes(copy.columns() * copy.rows() * 3);
  copy.write(0, 0, copy.columns(), copy.rows(), "RGB", Magick::CharPixel, bytes.data());
  return bytes;
}

}  // namespace

// Calls the function once for each pixel, row by row from the left. NoisePicture depends on this
// order: it draws its random numbers as the calls come.
Magick::Image MakePicture(std::size_t width, std::size_t height,
                          const std::function<Rgb(std::size_t x, std::size_t y)>& pixel) {
  // The library has to be set up before the first Image is made; the other makers get this by
  // coming through here.
  EnsureMagickInitialised();
  std::vector<unsigned char> bytes;
  bytes.reserve(width * height * 3);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const Rgb rgb = pixel(x, y);
      bytes.insert(bytes.end(), {rgb.red, rgb.green, rgb.blue});
    }
  }
  Magick::Image picture;
  picture.read(width, height, "RGB", Magick::CharPixel, bytes.data());
  return picture;
}

Magick::Image ColourfulPicture(std::size_t width, std::size_t height) {
  return MakePicture(width, height, [=](std::size_t x, std::size_t y) {
    // Distances are taken from the middle, in doubles because x may be less than half the width.
    // At width 120 the cosine's argument is the radius divided by 10, so one ring spans about 63
    // pixels.
    const double dx = static_cast<double>(x) - width / 2.0;
    const double dy = static_cast<double>(y) - height / 2.0;
    const double ring = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) / (width / 12.0));
    // The division is in integers and x stays below the width, so red ends at 254: at width 256
    // the last column gives 255 * 255 / 256 = 254.
    return Rgb{static_cast<unsigned char>(255 * x / width),
               static_cast<unsigned char>(255 * y / height),
               static_cast<unsigned char>(255 * ring)};
  });
}

Magick::Image SolidPicture(std::size_t width, std::size_t height, Rgb colour) {
  return MakePicture(width, height, [=](std::size_t, std::size_t) { return colour; });
}

Magick::Image NoisePicture(std::size_t width, std::size_t height, bool gray, unsigned seed) {
  std::mt19937 random(seed);
  // Captured by reference so that the generator moves on from pixel to pixel; the same seed and
  // size give the same picture.
  return MakePicture(width, height, [&](std::size_t, std::size_t) {
    const auto v = static_cast<unsigned char>(random());
    if (gray) return Rgb{v, v, v};
    // Braces evaluate from left to right, so green is drawn before blue and the result does not
    // depend on the compiler.
    return Rgb{v, static_cast<unsigned char>(random()), static_cast<unsigned char>(random())};
  });
}

// The picture comes by value, so setting the format leaves the caller's own unchanged. The length
// is passed on explicitly because encoded bytes may contain zeros.
std::string EncodedBytes(Magick::Image picture, const std::string& format) {
  Magick::Blob blob;
  picture.magick(format);
  picture.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

Magick::Image ReadBack(const Magick::Image& picture, const std::string& format) {
  const std::string bytes = EncodedBytes(picture, format);
  return Magick::Image(Magick::Blob(bytes.data(), bytes.size()));
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
    // applied only when a 1 is shifted out. The text "123456789" gives 0xCBF43926, and empty input
    // gives 0.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string WithPngChunk(const std::string& png, const std::string& type, const std::string& data) {
  auto big_endian = [](std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (24 - 8 * i));
    return bytes;
  };
  // The 12 bytes are the chunk's length, type and checksum, 4 each, and the 13 are the header's
  // data, so the new chunk starts at byte 33. Input shorter than that makes substr throw.
  const std::size_t after_header = 8 + 12 + 13;  // signature, then the IHDR chunk
  // The length counts the data alone, while the checksum covers the type and the data. The type
  // has to be four characters for the chunk to be well formed.
  const std::string chunk = big_endian(static_cast<std::uint32_t>(data.size())) + type + data +
                            big_endian(Crc32(type + data));
  return png.substr(0, after_header) + chunk + png.substr(after_header);
}

void SavePicture(Magick::Image picture, const std::string& path) { picture.write(path); }

Magick::Image RenderWithGhostscript(const std::string& path, double dpi,
                                    const std::vector<std::string>& options) {
  TestFolder folder;
  const std::string png = folder / "render.png";
  std::vector<std::string> argv{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dFirstPage=1",
                                "-dLastPage=1", "-sDEVICE=png16m", "-r" + std::to_string(dpi),
                                "-sOutputFile=" + png};
  // Ghostscript handles its arguments in order, so the caller's options must stand before the file
  // they are to affect.
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(path);
  const ProgramResult gs = RunProgram(argv);
  if (gs.status != 0) throw std::runtime_error("gs failed: " + gs.err);
  // The picture is read before the folder's destructor removes the file.
  return Magick::Image(png);
}

Magick::Image RenderEps(const std::string& eps_path, double dpi) {
  return RenderWithGhostscript(eps_path, dpi, {"-dEPSCrop"});
}

double Psnr(const Magick::Image& a, const Magick::Image& b) {
  if (a.columns() != b.columns() || a.rows() != b.rows()) {
    throw std::invalid_argument("pictures differ in size");
  }
  const std::vector<unsigned char> pa = RgbBytes(a);
  const std::vector<unsigned char> pb = RgbBytes(b);
  double squares = 0;
  for (std::size_t i = 0; i < pa.size(); ++i) {
    const double d = static_cast<double>(pa[i]) - pb[i];
    squares += d * d;
  }
  const double mean = squares / pa.size();
  // Equal pictures have no error to divide by and give infinity. If each channel is off by 1, the
  // mean is 1 and the result about 48.1 dB.
  return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

Rgb PixelAt(const Magick::Image& picture, std::size_t x, std::size_t y) {
  Magick::Image copy = picture;
  unsigned char rgb[3];
  copy.write(x, y, 1, 1, "RGB", Magick::CharPixel, rgb);
  return Rgb{rgb[0], rgb[1], rgb[2]};
}

}  // namespace vellumark::testing
