// JPEG files of every kind a camera, a scanner or an editor writes, made with libjpeg-turbo for
// the tests that compare the streamed read of JPEG photos with the whole read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellumark::testing {

enum class JpegColour { kYCbCr, kRgb, kGray, kCmyk, kYcck };

// What is wrong with a file on purpose.
enum class JpegDamage {
  kNone,
  kTruncated,          // cut off in the middle of the scan data
  kCorruptScan,        // a run of bytes in the scan data overwritten
  kExtraneousBytes,    // stray bytes before the scan's marker (the decoder warns, skips them)
  kNoEndMarker,        // the end-of-image marker missing
  kTrailingGarbage,    // bytes after the end-of-image marker
};

// An XMP metadata packet, and how the image library takes it.
enum class JpegXmp {
  kNone,
  kRejected,  // not XML at all: the library drops the packet with a warning
  kMisread,   // XML that the library keeps but its own XML reader warns about, as with many
              // packets photo editors write
};

struct JpegKind {
  std::string name;
  std::size_t width = 640;
  std::size_t height = 480;
  JpegColour colour = JpegColour::kYCbCr;
  int luma_h = 2;  // sampling factors of the first component; the others are 1 x 1
  int luma_v = 2;
  int quality = 85;
  bool progressive = false;
  bool arithmetic = false;
  bool optimize = false;
  int restart_rows = 0;       // a restart marker every this many MCU rows
  int restart_interval = 0;   // or every this many MCUs
  bool comment = false;       // a COM marker
  int orientation = 0;        // an APP1 Exif block with this orientation (1 to 8) and a
                              // resolution; 0 for none
  bool icc = false;           // an APP2 colour profile
  bool adobe = false;         // an APP14 Adobe marker
  JpegXmp xmp = JpegXmp::kNone;  // an APP1 XMP packet
  int density_unit = 0;       // JFIF density unit: 0 none, 1 per inch, 2 per centimetre
  JpegDamage damage = JpegDamage::kNone;
  std::uint32_t seed = 1;     // picks the picture's content
};

// Writes `kind` to `path`. The picture is photo-like: smooth shading, edges, fine texture and
// noise, different for each seed.
void WriteJpeg(const std::string& path, const JpegKind& kind);

// A JPEG file's bytes with an APP1 Exif block carrying `orientation` put right after the
// start-of-image marker.
std::string WithExifOrientation(const std::string& jpeg, int orientation);

// A table that covers each property above on its own, at sizes small enough for the suite.
std::vector<JpegKind> EveryJpegKind();

// `count` kinds with properties drawn at random from `seed`: sizes from a few pixels to
// `largest_side`, every colour space, sampling, coding and marker, some damaged.
std::vector<JpegKind> RandomJpegKinds(std::size_t count, std::uint32_t seed,
                                      std::size_t largest_side);

}  // namespace vellumark::testing
