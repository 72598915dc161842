// Gives ImageMagick's large pixel buffers transparent huge pages.
#pragma once

namespace vellumark {

// Installs the allocator the library uses for its aligned memory (pixel caches, and the colour
// cache of its quantizer where that still runs). Blocks of 8 MiB and more are mapped on their
// own and marked for transparent huge pages: filling a 96 MB pixel cache then takes a few dozen
// page faults instead of tens of thousands, which is most of the time a large decode spends. Smaller
// blocks come from the ordinary heap. The bytes the library computes are the same either way.
// Call before the library allocates anything; later calls do nothing.
void InstallLargeBlockMemory();

}  // namespace vellumark
