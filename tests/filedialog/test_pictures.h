// Pictures that the renderer's tests write for themselves, in a private temporary folder.
#pragma once

#include <cstddef>
#include <string>

namespace vellumark::testing {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes a columns × rows picture drawn by the image library's `source` (for example
// "gradient:red-blue" or "xc:#336699") to `path`, in the format its extension names.
void WritePicture(const std::string& path, std::size_t columns, std::size_t rows,
                  const std::string& source);

// Colours of the quadrant picture, as the image library's colour names.
inline constexpr const char* kTopLeft = "#FF0000";
inline constexpr const char* kTopRight = "#0000FF";
inline constexpr const char* kBottomLeft = "#00FF00";
inline constexpr const char* kBottomRight = "#FFFFFF";

// Writes a columns × rows picture whose four quadrants have the colours above, so that a
// mirrored, flipped or channel-swapped drawing shows.
void WriteQuadrants(const std::string& path, std::size_t columns, std::size_t rows);

// Writes a 276 × 276 RGBA PNG in three vertical bands, each storing a colour under a different
// opacity: opaque #FF8000, fully transparent #0080FF, half transparent #20C040.
void WriteTransparentBands(const std::string& path);

// Writes `text` to `path` as it is.
void WriteText(const std::string& path, const std::string& text);

}  // namespace vellumark::testing
