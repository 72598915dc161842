/*
 * Carries the drawing tests between files, descriptors and pixels. Input is made by packing bytes
 * with zlib or saving a filled pixbuf, and a path is opened just long enough for the library to
 * load or sniff it. Reference drawings come from running rsvg-convert and unpacking its PNG into
 * the same four-bytes-per-pixel layout that the comparison and the colour count walk. Failures in
 * preparing or reading files are thrown as runtime_error, while a mismatch between drawings is
 * returned as an assertion result for the test to report.
 */
#include "tests/svg_drawing/svg_test_files.h"

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/convert/run_program.h"
#include "tests/convert/test_folder.h"

namespace vellumark::testing {

namespace {

// A descriptor that closes itself.
class OpenFile {
 public:
  // When this throws, the destructor does not run, so close never sees a negative descriptor.
  explicit OpenFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path);
  }
  ~OpenFile() { close(fd_); }
  // A copy would close the same number twice, possibly hitting a file opened in between.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

// The descriptor is closed on return, so callers draw from the document after its file has been
// closed.
SvgDocument LoadSvgFile(const std::string& path) {
  const OpenFile file(path);
  return SvgDocument::Load(file.fd(), path);
}

bool IsSvgFile(const std::string& path) {
  const OpenFile file(path);
  return IsSvgDocument(file.fd());
}

std::string Gzipped(std::string_view bytes) {
  // Zeroed allocator fields make zlib use its default allocation functions.
  z_stream stream{};
  // 16 + MAX_WBITS: a gzip wrapper rather than zlib's own.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // The bound depends on the settings just initialised, so it is asked for afterwards. With that
  // much room a single Z_FINISH call can take all the input and end the stream.
  std::string packed(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int status = deflate(&stream, Z_FINISH);
  // total_out is read before deflateEnd releases the stream, and the status is tested after it, so
  // the throw leaks nothing.
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return packed;
}

void WriteSolidPng(const std::string& path, int red, int green, int blue) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
  // The fill value is packed as RGBA from the high byte down: 255, 0, 0 gives 0xff0000ff.
  // Components must lie in 0 to 255, or they spill into their neighbours.
  gdk_pixbuf_fill(pixbuf, (static_cast<guint32>(red) << 24) | (static_cast<guint32>(green) << 16) |
                              (static_cast<guint32>(blue) << 8) | 0xff);
  const gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
  // Released before the result is tested, so a failed save does not leak the pixbuf.
  g_object_unref(pixbuf);
  if (!saved) throw std::runtime_error("cannot write " + path);
}

SvgPicture RsvgConvert(const std::string& svg, std::size_t width) {
  TestFolder folder;
  const std::string png = folder / "rsvg-convert.png";
  const ProgramResult run =
      RunProgram({"rsvg-convert", "-w", std::to_string(width), svg, "-o", png});
  if (run.status != 0) throw std::runtime_error("rsvg-convert failed: " + run.err);
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(png.c_str(), &error);
  if (pixbuf == nullptr) {
    // The text is copied because freeing the error frees its message too.
    const std::string message = error ? error->message : "?";
    if (error) g_error_free(error);
    throw std::runtime_error("cannot read rsvg-convert's PNG: " + message);
  }
  SvgPicture picture;
  picture.width = static_cast<std::size_t>(gdk_pixbuf_get_width(pixbuf));
  picture.height = static_cast<std::size_t>(gdk_pixbuf_get_height(pixbuf));
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  // Rows may be padded, so the step from one row to the next is the stride and not width times
  // channels.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  // Points into the pixbuf's own memory, so the unref has to wait until the loop is done.
  const guchar* rows = gdk_pixbuf_read_pixels(pixbuf);
  for (std::size_t y = 0; y < picture.height; ++y) {
    for (std::size_t x = 0; x < picture.width; ++x) {
      const guchar* pixel = rows + y * stride + x * channels;
      picture.rgba.insert(picture.rgba.end(), pixel, pixel + 3);
      // A PNG without alpha loads with three channels; its pixels are given full opacity to keep
      // four bytes per pixel.
      picture.rgba.push_back(channels == 4 ? pixel[3] : 255);
    }
  }
  g_object_unref(pixbuf);
  return picture;
}

::testing::AssertionResult DrawnAlike(const SvgPicture& ours, const SvgPicture& theirs,
                                      int tolerance) {
  // Equal sizes come first because the loop below uses one index for both pictures.
  if (ours.width != theirs.width || ours.height != theirs.height) {
    return ::testing::AssertionFailure()
           << "ours is " << ours.width << " x " << ours.height << ", rsvg-convert's "
           << theirs.width << " x " << theirs.height;
  }
  int largest = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < ours.rgba.size(); ++i) {
    const int difference = std::abs(int{ours.rgba[i]} - int{theirs.rgba[i]});
    // Being strict, this keeps the earliest pixel among equal differences. For a width of 10, byte
    // 53 is pixel 13, reported as x 3, y 1.
    if (difference > largest) {
      largest = difference;
      first = i / 4;
    }
  }
  if (largest <= tolerance) {
    return ::testing::AssertionSuccess() << "largest difference " << largest;
  }
  return ::testing::AssertionFailure()
         << "a channel differs by " << largest << " at x " << first % ours.width << ", y "
         << first / ours.width;
}

std::size_t CountColour(const SvgPicture& picture, int red, int green, int blue) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
    const std::uint8_t* p = &picture.rgba[i];
    // Differences up to 15 pass, so a wanted 255 accepts 240 to 255, which leaves room for
    // rounding and scaling. Alpha must be at least 241, so blended edge pixels are left out.
    if (std::abs(p[0] - red) < 16 && std::abs(p[1] - green) < 16 && std::abs(p[2] - blue) < 16 &&
        p[3] > 240) {
      ++count;
    }
  }
  return count;
}

}  // namespace vellumark::testing
