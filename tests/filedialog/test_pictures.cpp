#include "test_pictures.h"

#include <Magick++.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "convert/magick_setup.h"

namespace vellumark::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellumark-render-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WritePicture(const std::string& path, std::size_t columns, std::size_t rows,
                  const std::string& source) {
  EnsureMagickInitialised();
  Magick::Image image;
  image.size(Magick::Geometry(columns, rows));
  image.read(source);
  image.quality(92);
  image.write(path);
}

void WriteQuadrants(const std::string& path, std::size_t columns, std::size_t rows) {
  EnsureMagickInitialised();
  Magick::Image image(Magick::Geometry(columns, rows), Magick::Color(kTopLeft));
  const double half_w = static_cast<double>(columns / 2);
  const double half_h = static_cast<double>(rows / 2);
  const double right = static_cast<double>(columns);
  const double bottom = static_cast<double>(rows);
  image.strokeColor(Magick::Color());  // no outline, only fills on whole pixels
  image.fillColor(Magick::Color(kTopRight));
  image.draw(Magick::DrawableRectangle(half_w, 0, right, half_h - 1));
  image.fillColor(Magick::Color(kBottomLeft));
  image.draw(Magick::DrawableRectangle(0, half_h, half_w - 1, bottom));
  image.fillColor(Magick::Color(kBottomRight));
  image.draw(Magick::DrawableRectangle(half_w, half_h, right, bottom));
  image.write(path);
}

void WriteTransparentBands(const std::string& path) {
  EnsureMagickInitialised();
  constexpr std::size_t kSide = 276;
  Magick::Image image(Magick::Geometry(kSide, kSide), Magick::Color("black"));
  image.matte(true);
  Magick::PixelPacket* pixels = image.getPixels(0, 0, kSide, kSide);
  for (std::size_t y = 0; y < kSide; ++y) {
    for (std::size_t x = 0; x < kSide; ++x) {
      Magick::PixelPacket& p = pixels[y * kSide + x];
      const std::size_t band = x / (kSide / 3);
      // Opacity in this library runs from 0 (opaque) to 65535 (transparent).
      const auto set = [&p](Magick::Quantum red, Magick::Quantum green, Magick::Quantum blue,
                            Magick::Quantum opacity) {
        p.red = red;
        p.green = green;
        p.blue = blue;
        p.opacity = opacity;
      };
      if (band == 0) set(0xFFFF, 0x8080, 0x0000, 0);
      else if (band == 1) set(0x0000, 0x8080, 0xFFFF, 65535);
      else set(0x2020, 0xC0C0, 0x4040, 32768);
    }
  }
  image.syncPixels();
  image.defineValue("png", "color-type", "6");  // keep every pixel's colour and alpha as given
  image.write(path);
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace vellumark::testing
