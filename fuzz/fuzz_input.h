// Reads typed values off the front of a fuzzer's input, for targets that need several
// arguments out of one byte string. Every read succeeds: past the end it yields zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace vellumark::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next sizeof(T) bytes as a T (fewer when the input runs out, the rest zero).
  template <typename T>
  T Take() {
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    const std::size_t n = sizeof(T) < size_ ? sizeof(T) : size_;
    if (n > 0) std::memcpy(&value, data_, n);
    Skip(n);
    return value;
  }

  // A value from `low` to `high` inclusive, from the next four bytes.
  int TakeInRange(int low, int high) {
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    return static_cast<int>(low + static_cast<std::int64_t>(Take<std::uint32_t>() % span));
  }

  // The next `count` bytes, or all that remain.
  std::string TakeBytes(std::size_t count) {
    const std::size_t n = count < size_ ? count : size_;
    std::string bytes(reinterpret_cast<const char*>(data_), n);
    Skip(n);
    return bytes;
  }

  std::string TakeRest() { return TakeBytes(size_); }
  std::size_t remaining() const { return size_; }

 private:
  void Skip(std::size_t n) {
    data_ += n;
    size_ -= n;
  }

  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace vellumark::fuzz
