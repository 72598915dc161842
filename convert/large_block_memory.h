// Gives ImageMagick's large pixel buffers transparent huge pages, and its smaller ones memory
// that is reused from picture to picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vellumark {

// Installs the allocator the library uses for its aligned memory (pixel caches, and the colour
// cache of its quantizer where that still runs). Blocks of 8 MiB and more are mapped on their
// own and marked for transparent huge pages: filling a 96 MB pixel cache then takes a few dozen
// page faults instead of tens of thousands, which is most of the time a large decode spends.
// Smaller blocks come from the ordinary heap, which keeps up to 32 MB of what was freed for the
// next picture rather than giving it back and faulting fresh pages in again (on a virtual
// machine each page fault costs microseconds; small conversions spent a third of their time on
// them). The bytes the library computes are the same either way.
// Call before the library allocates anything; later calls do nothing.
void InstallLargeBlockMemory();

// Makes sure the calling thread's heap holds `bytes` of free memory whose pages are already
// there, so that the buffers a conversion allocates next need no page faults. On a virtual
// machine a page fault costs about 10 microseconds, and a conversion touches a few thousand
// fresh pages; asking the kernel for them in one call costs a tenth of that. Pages already there
// from an earlier conversion cost nothing more. Without the kernel's support (before Linux 5.14)
// this does nothing and the pages come by faults as before.
void ReadyHeapMemory(std::size_t bytes);

// A buffer for a whole decoded picture, mapped on its own as the library's large blocks are, with
// its pages made ready in one call (a 12-megapixel photo's 36 MB would otherwise take nine
// thousand page faults).
struct LargeBlockRelease {
  void operator()(std::uint8_t* block) const;
};
using LargeBlock = std::unique_ptr<std::uint8_t[], LargeBlockRelease>;
LargeBlock AcquireLargeBlock(std::size_t bytes);

}  // namespace vellumark
