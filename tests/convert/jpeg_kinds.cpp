#include "tests/convert/jpeg_kinds.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace vellumark::testing {

namespace {

// Colour profiles that come with Ghostscript, which the tests need anyway.
constexpr const char* kRgbProfile = "/usr/share/color/icc/ghostscript/default_rgb.icc";
constexpr const char* kGrayProfile = "/usr/share/color/icc/ghostscript/default_gray.icc";

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ c * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// One channel of a photo-like picture: broad shading, a few hard edges, fine texture and noise.
unsigned char Sample(std::size_t x, std::size_t y, int channel, const JpegKind& kind) {
  const double fx = static_cast<double>(x) / static_cast<double>(kind.width);
  const double fy = static_cast<double>(y) / static_cast<double>(kind.height);
  const double phase = channel * 1.7 + kind.seed * 0.37;
  double value = 0.5 + 0.3 * std::sin(6.28 * (1.3 * fx) + phase) * std::cos(6.28 * 0.9 * fy + phase);
  const std::size_t band = kind.width / 7 + 1;
  if (((x * 3 + y * 2 + kind.seed) / band) % 2 == 1) value += 0.12;
  value += 0.06 * std::sin(0.9 * static_cast<double>(x) + 1.7 * static_cast<double>(y) + phase);
  value += (static_cast<int>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                  kind.seed * 4 + channel) % 25) - 12) / 255.0;
  return static_cast<unsigned char>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A little-endian Exif block: the orientation, 300 x 300 pixels per inch.
// The APP1 block of an XMP packet: the XMP namespace, then the packet.
std::string XmpBlock(JpegXmp xmp) {
  // Nested descriptions with a slash in an attribute's value: valid XML, on which the library's
  // own XML reader reports "missing >".
  static const char kMisread[] =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"1\"><rdf:Description "
      "rdf:about=\"\" e:Applied=\"1\"><e:Corrections><rdf:Seq><rdf:li><rdf:Description "
      "e:Tint=\"1\"><e:Masks><rdf:Seq><rdf:li><rdf:Description e:What=\"Mask/Paint\" "
      "e:Weight=\"1\"></rdf:Description></rdf:li></rdf:Seq></e:Masks></rdf:Description>"
      "</rdf:li></rdf:Seq></e:Corrections></rdf:Description></rdf:RDF></x:xmpmeta>";
  static const char kRejected[] = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF";
  return std::string("http://ns.adobe.com/xap/1.0/", 29) +
         (xmp == JpegXmp::kMisread ? kMisread : kRejected);
}

std::string ExifBlock(int orientation) {
  std::string tiff = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4);
  auto u16 = [&](unsigned v) { tiff += static_cast<char>(v & 0xFF); tiff += static_cast<char>(v >> 8); };
  auto u32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) tiff += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const unsigned entries = 4;
  const unsigned values = 8 + 2 + entries * 12 + 4;  // where the two rationals go
  u16(entries);
  u16(0x0112); u16(3); u32(1); u16(orientation); u16(0);  // orientation
  u16(0x011A); u16(5); u32(1); u32(values);             // x resolution
  u16(0x011B); u16(5); u32(1); u32(values + 8);         // y resolution
  u16(0x0128); u16(3); u32(1); u16(2); u16(0);          // unit: inch
  u32(0);
  u32(300); u32(1); u32(300); u32(1);
  return std::string("Exif\0\0", 6) + tiff;
}

// The colour profile in APP2 segments, each tagged "ICC_PROFILE" with its number and count
// (one segment suffices here).
std::string IccChunk(const std::string& profile) {
  std::string chunk("ICC_PROFILE\0", 12);
  chunk += static_cast<char>(1);
  chunk += static_cast<char>(1);
  return chunk + profile;
}

// The test writes only files libjpeg-turbo takes; should it refuse one, the test fails with the
// reason rather than the process ending.
[[noreturn]] void ThrowError(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  throw std::runtime_error(std::string("libjpeg-turbo: ") + message);
}

std::string Encode(const JpegKind& kind) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  error.error_exit = ThrowError;
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);

  info.image_width = static_cast<JDIMENSION>(kind.width);
  info.image_height = static_cast<JDIMENSION>(kind.height);
  const bool four = kind.colour == JpegColour::kCmyk || kind.colour == JpegColour::kYcck;
  const bool gray = kind.colour == JpegColour::kGray;
  info.input_components = gray ? 1 : four ? 4 : 3;
  info.in_color_space = gray ? JCS_GRAYSCALE : four ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  switch (kind.colour) {
    case JpegColour::kRgb: jpeg_set_colorspace(&info, JCS_RGB); break;
    case JpegColour::kYcck: jpeg_set_colorspace(&info, JCS_YCCK); break;
    default: break;
  }
  jpeg_set_quality(&info, kind.quality, TRUE);
  info.comp_info[0].h_samp_factor = kind.luma_h;
  info.comp_info[0].v_samp_factor = kind.luma_v;
  for (int c = 1; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  if (kind.progressive) jpeg_simple_progression(&info);
  info.arith_code = kind.arithmetic ? TRUE : FALSE;
  info.optimize_coding = kind.optimize ? TRUE : FALSE;
  info.restart_in_rows = kind.restart_rows;
  info.restart_interval = static_cast<unsigned>(kind.restart_interval);
  info.density_unit = static_cast<UINT8>(kind.density_unit);
  info.X_density = kind.density_unit == 0 ? 1 : kind.density_unit == 1 ? 240 : 118;
  info.Y_density = info.X_density;
  if (kind.adobe) info.write_Adobe_marker = TRUE;

  jpeg_start_compress(&info, TRUE);
  if (kind.comment) {
    const std::string text = "Picture " + kind.name + ", made for the tests";
    jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(text.data()),
                      static_cast<unsigned>(text.size()));
  }
  if (kind.orientation != 0) {
    const std::string exif = ExifBlock(kind.orientation);
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                      static_cast<unsigned>(exif.size()));
  }
  if (kind.xmp != JpegXmp::kNone) {
    const std::string xmp = XmpBlock(kind.xmp);
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(xmp.data()),
                      static_cast<unsigned>(xmp.size()));
  }
  if (kind.icc && !four) {
    const std::string profile = ReadFile(gray ? kGrayProfile : kRgbProfile);
    if (profile.empty()) throw std::runtime_error("no colour profile to embed");
    const std::string chunk = IccChunk(profile);
    jpeg_write_marker(&info, JPEG_APP0 + 2, reinterpret_cast<const JOCTET*>(chunk.data()),
                      static_cast<unsigned>(chunk.size()));
  }

  std::vector<unsigned char> row(kind.width * info.input_components);
  while (info.next_scanline < info.image_height) {
    for (std::size_t x = 0; x < kind.width; ++x) {
      for (int c = 0; c < info.input_components; ++c) {
        row[x * info.input_components + c] = Sample(x, info.next_scanline, c, kind);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// Where the entropy-coded data of the first scan starts: just after the SOS segment.
std::size_t ScanStart(const std::string& bytes) {
  const std::size_t sos = bytes.find("\xFF\xDA");
  if (sos == std::string::npos) throw std::runtime_error("no scan in the JPEG written");
  const std::size_t length = (static_cast<unsigned char>(bytes[sos + 2]) << 8) |
                             static_cast<unsigned char>(bytes[sos + 3]);
  return sos + 2 + length;
}

void Damage(std::string& bytes, JpegDamage damage) {
  const std::size_t scan = ScanStart(bytes);
  const std::size_t middle = scan + (bytes.size() - 2 - scan) / 2;
  switch (damage) {
    case JpegDamage::kNone:
      break;
    case JpegDamage::kTruncated:
      bytes.resize(middle);
      break;
    case JpegDamage::kCorruptScan:
      for (std::size_t i = middle; i < std::min(middle + 24, bytes.size() - 2); ++i) {
        bytes[i] = static_cast<char>(0x5A);
      }
      break;
    case JpegDamage::kExtraneousBytes:
      bytes.insert(bytes.find("\xFF\xDA"), std::string("\x12\x34\x56", 3));
      break;
    case JpegDamage::kNoEndMarker:
      bytes.resize(bytes.size() - 2);
      break;
    case JpegDamage::kTrailingGarbage:
      bytes += "trailing bytes that are no part of the picture";
      break;
  }
}

}  // namespace

std::string WithExifOrientation(const std::string& jpeg, int orientation) {
  const std::string block = ExifBlock(orientation);
  const std::size_t length = block.size() + 2;
  return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
         static_cast<char>(length & 0xFF) + block + jpeg.substr(2);
}

void WriteJpeg(const std::string& path, const JpegKind& kind) {
  std::string bytes = Encode(kind);
  Damage(bytes, kind.damage);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<JpegKind> EveryJpegKind() {
  std::vector<JpegKind> kinds;
  auto add = [&](std::string name, auto change) {
    JpegKind kind;
    kind.name = std::move(name);
    kind.seed = static_cast<std::uint32_t>(kinds.size() + 1);
    change(kind);
    kinds.push_back(kind);
  };
  add("baseline_420", [](JpegKind&) {});
  add("sampling_444", [](JpegKind& k) { k.luma_h = 1; k.luma_v = 1; });
  add("sampling_422", [](JpegKind& k) { k.luma_h = 2; k.luma_v = 1; });
  add("sampling_440", [](JpegKind& k) { k.luma_h = 1; k.luma_v = 2; });
  add("sampling_411", [](JpegKind& k) { k.luma_h = 4; k.luma_v = 1; });
  add("sampling_3x2", [](JpegKind& k) { k.luma_h = 3; k.luma_v = 2; });
  add("progressive", [](JpegKind& k) { k.progressive = true; });
  add("progressive_restarts", [](JpegKind& k) { k.progressive = true; k.restart_interval = 5; });
  add("arithmetic", [](JpegKind& k) { k.arithmetic = true; });
  add("optimized_huffman", [](JpegKind& k) { k.optimize = true; });
  add("restart_every_row", [](JpegKind& k) { k.restart_rows = 1; });
  add("restart_every_7_mcus", [](JpegKind& k) { k.restart_interval = 7; });
  add("quality_5", [](JpegKind& k) { k.quality = 5; });
  add("quality_100", [](JpegKind& k) { k.quality = 100; k.luma_h = 1; k.luma_v = 1; });
  add("gray", [](JpegKind& k) { k.colour = JpegColour::kGray; k.luma_h = 1; k.luma_v = 1; });
  add("gray_progressive", [](JpegKind& k) {
    k.colour = JpegColour::kGray;
    k.progressive = true;
  });
  add("rgb_no_transform", [](JpegKind& k) { k.colour = JpegColour::kRgb; k.adobe = true; });
  add("cmyk", [](JpegKind& k) { k.colour = JpegColour::kCmyk; k.luma_h = 1; k.luma_v = 1; });
  add("ycck", [](JpegKind& k) { k.colour = JpegColour::kYcck; });
  add("odd_size", [](JpegKind& k) { k.width = 1001; k.height = 333; });
  add("tall_narrow", [](JpegKind& k) { k.width = 37; k.height = 301; });
  add("one_row", [](JpegKind& k) { k.width = 1500; k.height = 1; });
  add("one_column", [](JpegKind& k) { k.width = 1; k.height = 50; });
  add("enlarged", [](JpegKind& k) { k.width = 203; k.height = 149; });
  add("slightly_wider", [](JpegKind& k) { k.width = 596; k.height = 447; });
  add("already_595_wide", [](JpegKind& k) { k.width = 595; k.height = 420; });
  add("metadata", [](JpegKind& k) {
    k.comment = true;
    k.orientation = 6;
    k.icc = true;
    k.adobe = true;
  });
  // Every way a camera can store the picture turned; a size whose scaling is not symmetric, so
  // that scaling before turning would show.
  for (int orientation = 2; orientation <= 8; ++orientation) {
    add("orientation_" + std::to_string(orientation), [orientation](JpegKind& k) {
      k.width = 803;
      k.height = 611;
      k.orientation = orientation;
    });
  }
  add("xmp_the_library_drops", [](JpegKind& k) { k.xmp = JpegXmp::kRejected; });
  add("xmp_the_library_misreads", [](JpegKind& k) { k.xmp = JpegXmp::kMisread; });
  add("density_per_inch", [](JpegKind& k) { k.density_unit = 1; });
  add("density_per_cm", [](JpegKind& k) { k.density_unit = 2; });
  add("truncated", [](JpegKind& k) { k.damage = JpegDamage::kTruncated; });
  add("corrupt_scan", [](JpegKind& k) { k.damage = JpegDamage::kCorruptScan; });
  add("extraneous_bytes", [](JpegKind& k) { k.damage = JpegDamage::kExtraneousBytes; });
  add("no_end_marker", [](JpegKind& k) { k.damage = JpegDamage::kNoEndMarker; });
  add("trailing_garbage", [](JpegKind& k) { k.damage = JpegDamage::kTrailingGarbage; });
  return kinds;
}

std::vector<JpegKind> RandomJpegKinds(std::size_t count, std::uint32_t seed,
                                      std::size_t largest_side) {
  std::mt19937 random(seed);
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  auto chance = [&](int percent) { return pick(1, 100) <= percent; };
  // Widths spread evenly on a logarithmic scale, with the widths near the output width that the
  // scaling treats specially; heights mostly in a photo's proportions, sometimes anything.
  auto log_uniform = [&](double from, double to) {
    return std::exp(std::uniform_real_distribution<double>(std::log(from), std::log(to))(random));
  };
  auto clamp_side = [&](double side) {
    return std::clamp<std::size_t>(static_cast<std::size_t>(side), 1, largest_side);
  };
  auto width = [&] {
    if (chance(8)) return static_cast<std::size_t>(pick(593, 598));
    return clamp_side(log_uniform(1.0, static_cast<double>(largest_side)));
  };
  auto height = [&](std::size_t across) {
    if (chance(15)) return clamp_side(log_uniform(1.0, static_cast<double>(largest_side)));
    return clamp_side(static_cast<double>(across) * log_uniform(1.0 / 3.0, 3.0));
  };
  static constexpr JpegColour kColours[] = {JpegColour::kYCbCr, JpegColour::kYCbCr,
                                            JpegColour::kYCbCr, JpegColour::kGray,
                                            JpegColour::kGray,  JpegColour::kRgb,
                                            JpegColour::kCmyk,  JpegColour::kYcck};
  static constexpr JpegDamage kDamages[] = {
      JpegDamage::kTruncated, JpegDamage::kCorruptScan, JpegDamage::kExtraneousBytes,
      JpegDamage::kNoEndMarker, JpegDamage::kTrailingGarbage};
  static constexpr int kDensityUnits[] = {0, 1, 2};

  std::vector<JpegKind> kinds;
  for (std::size_t i = 0; i < count; ++i) {
    JpegKind kind;
    kind.name = "random_" + std::to_string(seed) + "_" + std::to_string(i);
    kind.seed = static_cast<std::uint32_t>(random());
    kind.width = width();
    kind.height = height(kind.width);
    kind.colour = kColours[pick(0, 7)];
    // libjpeg-turbo takes at most 10 blocks in an interleaved MCU.
    const int other_components = kind.colour == JpegColour::kGray ? 0
                                 : (kind.colour == JpegColour::kCmyk ||
                                    kind.colour == JpegColour::kYcck)
                                     ? 3
                                     : 2;
    do {
      kind.luma_h = pick(1, 4);
      kind.luma_v = pick(1, 4);
    } while (kind.luma_h * kind.luma_v + other_components > 10);
    kind.quality = chance(20) ? pick(1, 100) : pick(60, 98);
    kind.progressive = chance(30);
    kind.arithmetic = chance(10);
    kind.optimize = !kind.arithmetic && chance(30);  // arithmetic coding has no tables to optimize
    if (chance(25)) {
      if (chance(50)) {
        kind.restart_rows = pick(1, 4);
      } else {
        kind.restart_interval = pick(1, 50);
      }
    }
    kind.comment = chance(30);
    kind.orientation = chance(30) ? pick(1, 8) : 0;
    kind.icc = chance(20);
    kind.adobe = chance(20);
    kind.density_unit = kDensityUnits[pick(0, 2)];
    if (chance(10)) kind.damage = kDamages[pick(0, 4)];
    kinds.push_back(kind);
  }
  return kinds;
}

}  // namespace vellumark::testing
