#include "convert/large_block_memory.h"

#include <Magick++.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older C libraries' headers lack it
#endif

namespace vellumark {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = 4 * kHugePage;
// Freed heap memory kept for reuse before any is handed back to the system.
constexpr std::size_t kKeptFreeMemory = std::size_t{32} << 20;

// The mappings handed out, by the aligned address the library got. Everything else it releases
// came from the heap (including blocks allocated before this allocator was installed).
struct Mapping {
  void* base;
  std::size_t length;
};
std::mutex mappings_mutex;
std::unordered_map<void*, Mapping>& Mappings() {
  static auto* mappings = new std::unordered_map<void*, Mapping>;  // outlives static destructors
  return *mappings;
}

void* AcquireAligned(std::size_t size, std::size_t alignment) {
  if (size < kLargeBlock || alignment > kHugePage) {
    void* memory = nullptr;
    return posix_memalign(&memory, alignment, size) == 0 ? memory : nullptr;
  }
  // One huge page more than asked, so the block can start on a huge-page boundary.
  const std::size_t length = size + kHugePage;
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  const auto start = (reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1);
  void* block = reinterpret_cast<void*>(start);
  madvise(block, size, MADV_HUGEPAGE);  // only advice: without huge pages it works as before
  std::lock_guard lock(mappings_mutex);
  Mappings().emplace(block, Mapping{base, length});
  return block;
}

void RelinquishAligned(void* block) {
  if (block == nullptr) return;
  {
    std::lock_guard lock(mappings_mutex);
    const auto found = Mappings().find(block);
    if (found != Mappings().end()) {
      munmap(found->second.base, found->second.length);
      Mappings().erase(found);
      return;
    }
  }
  std::free(block);
}

}  // namespace

void InstallLargeBlockMemory() {
  static std::once_flag once;
  std::call_once(once, [] {
    MagickCore::SetMagickAlignedMemoryMethods(AcquireAligned, RelinquishAligned);
    // Below the large blocks, the heap serves every size and keeps what a picture freed for the
    // next one, instead of mapping fresh zeroed pages for each pixel cache and returning them.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeMemory));
  });
}

void ReadyHeapMemory(std::size_t bytes) {
  if (bytes == 0 || bytes >= kLargeBlock) return;  // large blocks are mapped on their own
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
  if (end > begin) {
    // Errors (an older kernel) leave the pages to come by faults.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
  }
  // Freed, the block joins the heap's free memory, which the heap keeps (M_TRIM_THRESHOLD).
  std::free(block);
}

void LargeBlockRelease::operator()(std::uint8_t* block) const { RelinquishAligned(block); }

LargeBlock AcquireLargeBlock(std::size_t bytes) {
  auto* block = static_cast<std::uint8_t*>(AcquireAligned(bytes, alignof(std::max_align_t)));
  if (block == nullptr) throw std::bad_alloc();
  // Errors (an older kernel) leave the pages to come by faults.
  if (bytes >= kLargeBlock) madvise(block, bytes, MADV_POPULATE_WRITE);
  return LargeBlock(block);
}

}  // namespace vellumark
