// SVG pictures (plain or gzip-compressed) drawn by librsvg, the library the desktop draws SVG
// with, at the size they are needed rather than at their nominal size. An SVG is outside input
// that can name other files: it takes files only from its own folder (librsvg's rule), never a
// remote one, and a document nested, recursive or expanding beyond bounds is refused with a
// reason instead of being drawn. Start at SvgDocument::Load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellumark {

// Why a document cannot be drawn, in words for people ("nested too deeply", ...).
class SvgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the open file `fd` holds an SVG document: XML (after an optional byte-order mark, the
// declaration, comments, processing instructions and a document type) whose root element is
// svg, or such a document compressed with gzip. Reads the start of the file with pread; the
// descriptor's offset is left alone.
bool IsSvgDocument(int fd);

// A document's own size in pixels, as rsvg-convert takes it (width and height, else the view
// box).
struct SvgSize {
  double width = 0;
  double height = 0;
};

// A drawn document: 8-bit red, green, blue and alpha per pixel (not premultiplied), rows top
// to bottom, as rsvg-convert's PNG holds them.
struct SvgPicture {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// One document, parsed, read from the open file `fd`. `path` is the file's name: its folder is
// the only place the document may take other files from. One document may be drawn from
// several threads (its drawings take turns); separate documents draw at the same time.
class SvgDocument {
 public:
  // Throws SvgError when the document cannot be read or breaks a bound.
  static SvgDocument Load(int fd, const std::string& path);

  ~SvgDocument();
  SvgDocument(SvgDocument&& other) noexcept;
  SvgDocument& operator=(SvgDocument&& other) noexcept;
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  SvgSize natural_size() const { return size_; }

  // Draws the whole document stretched to fill width x height pixels (callers keep its
  // proportions: a size that keeps them up to the rounding to whole pixels is drawn at one
  // scale, as rsvg-convert draws it). Throws SvgError when drawing fails or breaks a bound.
  SvgPicture Draw(std::size_t width, std::size_t height) const;

 private:
  struct Handle;  // the librsvg handle, and the lock its drawings take turns on

  SvgDocument(std::unique_ptr<Handle> handle, SvgSize size);

  std::unique_ptr<Handle> handle_;
  SvgSize size_;
};

// The height rsvg-convert -w gives a document of `size` drawn `width` pixels wide; at least 1.
std::size_t SvgHeightForWidth(const SvgSize& size, std::size_t width);

}  // namespace vellumark
