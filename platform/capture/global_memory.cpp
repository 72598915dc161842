// Global memory blocks: a table of live blocks behind one lock, so that every handle is checked
// before it is used. A movable block's handle is a number of its own; a fixed block's handle is
// its address.
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/capture/clipboard.h"
#include "platform/capture/memory_blocks.h"

namespace {

struct Block {
  std::unique_ptr<BYTE[]> bytes;
  std::size_t size = 0;
  UINT flags = 0;
  int locks = 0;
};

struct BlockTable {
  std::mutex mutex;
  std::unordered_map<HGLOBAL, Block> blocks;
  std::uintptr_t next_handle = 0x10;

  Block* Find(HGLOBAL handle) {
    auto it = blocks.find(handle);
    return it == blocks.end() ? nullptr : &it->second;
  }
};

BlockTable& Blocks() {
  static BlockTable* table = new BlockTable;
  return *table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  // A block of 0 bytes still gets memory of its own, so that its handle and address are unique.
  std::unique_ptr<BYTE[]> memory(new (std::nothrow) BYTE[bytes == 0 ? 1 : bytes]);
  if (!memory) return nullptr;
  if (flags & GMEM_ZEROINIT) std::memset(memory.get(), 0, bytes);
  BlockTable& table = Blocks();
  std::lock_guard lock(table.mutex);
  HGLOBAL handle;
  if (flags & GMEM_MOVEABLE) {
    // Handles move in steps of 16 so that they never look like small integers or addresses.
    handle = reinterpret_cast<HGLOBAL>(table.next_handle);
    table.next_handle += 16;
  } else {
    handle = memory.get();
  }
  table.blocks[handle] = Block{std::move(memory), bytes, flags, 0};
  return handle;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (!memory) return nullptr;
  BlockTable& table = Blocks();
  std::unique_ptr<BYTE[]> released;
  std::lock_guard lock(table.mutex);
  auto it = table.blocks.find(memory);
  if (it == table.blocks.end()) return memory;
  released = std::move(it->second.bytes);
  table.blocks.erase(it);
  return nullptr;
}

LPVOID GlobalLock(HGLOBAL memory) {
  BlockTable& table = Blocks();
  std::lock_guard lock(table.mutex);
  Block* block = table.Find(memory);
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  BlockTable& table = Blocks();
  std::lock_guard lock(table.mutex);
  Block* block = table.Find(memory);
  if (!block || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL memory) {
  BlockTable& table = Blocks();
  std::lock_guard lock(table.mutex);
  Block* block = table.Find(memory);
  return block ? block->size : 0;
}

namespace platform::capture {

bool IsMovableBlock(HGLOBAL memory) {
  BlockTable& table = Blocks();
  std::lock_guard lock(table.mutex);
  Block* block = table.Find(memory);
  return block && (block->flags & GMEM_MOVEABLE);
}

}  // namespace platform::capture
