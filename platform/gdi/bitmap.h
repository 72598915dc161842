// Bitmaps: 32-bit pixel memory that a memory device context draws into, either a compatible
// bitmap (private memory) or a DIB section (memory the caller writes through a pointer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/gdi/gdi_object.h"

namespace platform::gdi {

// One bitmap's pixels, with the lock every drawing call on it takes. Rows are kept in the order
// the bitmap was created with; Row(0) is always the top row as drawing sees it.
class Bitmap : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Bitmap;
  enum class Rows { TopDown, BottomUp };
  enum class Memory { Compatible, DibSection };

  // Zero-filled (black) pixels; nullptr when the memory cannot be had.
  static std::shared_ptr<Bitmap> Make(int width, int height, Rows rows, Memory memory);

  Bitmap(int width, int height, Rows rows, Memory memory, std::unique_ptr<std::uint32_t[]> pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsDibSection() const { return memory_ == Memory::DibSection; }
  Rows RowOrder() const { return rows_; }
  std::mutex& Mutex() { return mutex_; }

  // The pixel memory as allocated (first stored row first).
  std::uint32_t* Bits() { return pixels_.get(); }
  // The top row, and the distance in pixels from one row to the next one down (negative for
  // bottom-up memory).
  std::uint32_t* TopRow();
  std::ptrdiff_t Stride() const { return rows_ == Rows::TopDown ? width_ : -std::ptrdiff_t{width_}; }

 private:
  std::mutex mutex_;
  int width_;
  int height_;
  Rows rows_;
  Memory memory_;
  std::unique_ptr<std::uint32_t[]> pixels_;
};

}  // namespace platform::gdi
