// Decodes a JPEG file a few rows at a time with libjpeg-turbo, set up the way ImageMagick's JPEG
// reader sets it up, so that every sample is the one the library would have loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "convert/area_scaler.h"

namespace vellumark {

// Thrown by JpegRowDecoder when the decoder reports anything at all, warning or error: the
// library would have reported it too, so the rows are not the ones it would have loaded.
class JpegNotClean : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One JPEG file being decoded, top to bottom. Only 8-bit gray and colour (YCbCr or RGB) files
// are taken; CMYK, YCCK and 12-bit files are refused at the start.
class JpegRowDecoder final : public RowSource {
 public:
  // Reads the header of the JPEG file open as `descriptor` (from its start; the descriptor stays
  // open and its offset untouched). Throws JpegNotClean when the file cannot be read, its header
  // is damaged, or it is not one of the kinds taken.
  explicit JpegRowDecoder(int descriptor);
  ~JpegRowDecoder() override;
  JpegRowDecoder(const JpegRowDecoder&) = delete;
  JpegRowDecoder& operator=(const JpegRowDecoder&) = delete;

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  int channels() const { return channels_; }  // 1 for gray, 3 for RGB

  // Decodes the next row into `row`: width() x channels() samples. Throws JpegNotClean on any
  // warning or error, and when every row has been read already.
  void ReadRow(std::uint8_t* row) override;

  // Decodes the rows not read, then reads the file to its end marker, as the library does before
  // it calls a picture loaded. Throws JpegNotClean on any warning or error.
  void Finish();

 private:
  struct State;

  std::unique_ptr<State> state_;
  std::size_t width_ = 0;
  std::size_t height_ = 0;
  int channels_ = 0;
};

}  // namespace vellumark
