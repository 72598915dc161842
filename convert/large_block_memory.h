// Gives ImageMagick's large pixel buffers transparent huge pages, and its smaller ones memory
// that is reused from picture to picture.
#pragma once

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

}  // namespace vellumark
