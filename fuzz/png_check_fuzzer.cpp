// A PNG file's chunks as any program, transfer or attacker left them: the check reads no byte
// outside the file, ends on every chain of chunk lengths, and what it says is consistent: a
// size only from a PNG's header, no damage named for a file that is not PNG, and a reason a
// person can read. The quick look for an ancillary chunk running past the end agrees with it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "convert/png_check.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int descriptor = memfd_create("png_check", MFD_CLOEXEC);
  FUZZ_CHECK(descriptor >= 0);
  FUZZ_CHECK(size == 0 || write(descriptor, data, size) == static_cast<ssize_t>(size));
  const vellumark::PngCheck check = vellumark::CheckPngFile(descriptor);
  const std::string overlong = vellumark::OverlongAncillaryChunk(descriptor);
  close(descriptor);
  // A chunk that runs past the end is damage the whole check sees too.
  if (!overlong.empty()) FUZZ_CHECK(check.is_png && !check.damage.empty());
  for (const char c : overlong) FUZZ_CHECK(c >= ' ' && c <= '~');
  if (!check.is_png) FUZZ_CHECK(!check.has_size && check.damage.empty());
  if (!check.has_size) FUZZ_CHECK(check.width == 0 && check.height == 0);
  for (const char c : check.damage) FUZZ_CHECK(c >= ' ' && c <= '~');
  return 0;
}
