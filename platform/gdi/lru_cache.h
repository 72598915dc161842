// A cache that keeps what was used last, up to a budget of bytes; the caller locks.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform::gdi {

// Values are cheap to copy (shared pointers); each entry is charged the cost the caller gives.
template <class Value>
class LruCache {
 public:
  explicit LruCache(std::size_t budget) : budget_(budget) {}

  // The value, marked as just used; nullptr when absent.
  const Value* Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  void Insert(const std::string& key, Value value, std::size_t cost) {
    if (auto it = index_.find(key); it != index_.end()) Erase(it->second);
    order_.push_front(Entry{key, std::move(value), cost});
    index_.emplace(key, order_.begin());
    used_ += cost;
    while (used_ > budget_ && order_.size() > 1) Erase(std::prev(order_.end()));
  }

 private:
  struct Entry {
    std::string key;
    Value value;
    std::size_t cost;
  };

  void Erase(typename std::list<Entry>::iterator entry) {
    used_ -= entry->cost;
    index_.erase(entry->key);
    order_.erase(entry);
  }

  std::size_t budget_;
  std::size_t used_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace platform::gdi
