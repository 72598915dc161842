#include "filedialog/bgrx.h"

namespace vellumark {
namespace {

// 65535 / 257 is exactly 255, so the quotient of every 16-bit quantum fits a byte; the compiler
// turns the constant division into a multiply and shift.
std::uint8_t ToByte(Magick::Quantum quantum) {
  return static_cast<std::uint8_t>(static_cast<unsigned>(quantum) / 257u);
}

}  // namespace

void ConvertToBgrx(const Magick::PixelPacket* pixels, std::size_t count,
                   std::uint8_t* destination) {
  for (std::size_t i = 0; i < count; ++i) {
    const Magick::PixelPacket& pixel = pixels[i];
    destination[0] = ToByte(pixel.blue);
    destination[1] = ToByte(pixel.green);
    destination[2] = ToByte(pixel.red);
    destination[3] = 0;
    destination += 4;
  }
}

}  // namespace vellumark
