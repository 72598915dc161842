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

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace vellumark::testing
