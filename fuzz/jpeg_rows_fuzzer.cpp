// A JPEG file as any camera, editor or attacker wrote it, through the streamed conversion's
// decoder: its header decisions (the kinds taken, the size) and every row either come out whole
// or end in JpegNotClean; nothing else is thrown, nothing is read outside the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "convert/jpeg_row_decoder.h"
#include "fuzz/fuzz_check.h"

namespace {

// Enough for any picture the seeds hold; a larger one is judged by its header only, since
// decoding it would measure libjpeg's speed rather than find faults.
constexpr std::size_t kMostSamples = 4 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int descriptor = memfd_create("jpeg_rows", MFD_CLOEXEC);
  FUZZ_CHECK(descriptor >= 0);
  FUZZ_CHECK(size == 0 || write(descriptor, data, size) == static_cast<ssize_t>(size));
  try {
    vellumark::JpegRowDecoder decoder(descriptor);
    FUZZ_CHECK(decoder.width() > 0 && decoder.height() > 0);
    FUZZ_CHECK(decoder.channels() == 1 || decoder.channels() == 3);
    const std::size_t samples = decoder.width() * decoder.channels();
    if (samples * decoder.height() <= kMostSamples) {
      std::vector<std::uint8_t> row(samples);
      for (std::size_t y = 0; y < decoder.height(); ++y) decoder.ReadRow(row.data());
      decoder.Finish();
    }
  } catch (const vellumark::JpegNotClean&) {
  }
  close(descriptor);
  return 0;
}
