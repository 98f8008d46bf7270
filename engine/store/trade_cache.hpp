// The trade frames of the most recent selections, kept while no write has happened since they
// were read: the dashboard asks for several analyses of one selection in a row.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "store/trade_frame.hpp"

namespace kovra::engine::store {

class TradeCache {
 public:
  using Trades = std::shared_ptr<const TradeFrame>;

  explicit TradeCache(std::size_t capacity = 2) : capacity_(capacity) {}

  Trades find(const std::string& key, std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->key == key && it->generation == generation) {
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().trades;
      }
    }
    return nullptr;
  }

  void put(const std::string& key, std::uint64_t generation, Trades trades) {
    std::lock_guard lock(mutex_);
    entries_.remove_if([&](const Entry& e) { return e.key == key || e.generation != generation; });
    entries_.push_front({key, generation, std::move(trades)});
    while (entries_.size() > capacity_) entries_.pop_back();
  }

 private:
  struct Entry {
    std::string key;
    std::uint64_t generation;
    Trades trades;
  };
  std::size_t capacity_;
  std::mutex mutex_;
  std::list<Entry> entries_;
};

}  // namespace kovra::engine::store
