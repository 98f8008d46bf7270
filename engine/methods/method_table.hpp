// The engine's method table: a name, the handler and where it runs.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/method_row.hpp"

namespace kovra::engine::methods {

struct MethodEntry {
  Handler handler;
  Lane lane = Lane::Worker;
};

class MethodTable {
 public:
  // Each method module adds its own rows; a name added twice is a build fault of the table,
  // so it stops the engine at start rather than letting one handler replace the other.
  void add(std::string name, Handler handler, Lane lane = Lane::Worker) {
    const auto [it, inserted] =
        entries_.try_emplace(std::move(name), MethodEntry{std::move(handler), lane});
    if (!inserted) {
      std::fprintf(stderr, "duplicate engine method %s\n", it->first.c_str());
      std::abort();
    }
  }
  void add(MethodRows rows) {
    for (auto& row : rows) add(std::move(row.name), std::move(row.handler), row.lane);
  }
  const MethodEntry* find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : &it->second;
  }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::unordered_map<std::string, MethodEntry> entries_;
};

}  // namespace kovra::engine::methods
