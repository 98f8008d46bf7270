// The engine's method table: a name, the handler, where it runs and how the bench times it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/method_row.hpp"

namespace kovra::engine::methods {

struct MethodEntry {
  Handler handler;
  Lane lane = Lane::Worker;
  Bench bench = {};
};

class MethodTable {
 public:
  // Each method module adds its own rows; a name added twice is a build fault of the table,
  // so it stops the engine at start rather than letting one handler replace the other.
  void add(std::string name, Handler handler, Lane lane = Lane::Worker, Bench bench = {}) {
    const auto [it, inserted] = entries_.try_emplace(
        std::move(name), MethodEntry{std::move(handler), lane, std::move(bench)});
    if (!inserted) {
      std::fprintf(stderr, "duplicate engine method %s\n", it->first.c_str());
      std::abort();
    }
    added_.push_back(it->first);
  }
  void add(MethodRows rows) {
    for (auto& row : rows)
      add(std::move(row.name), std::move(row.handler), row.lane, std::move(row.bench));
  }
  const MethodEntry* find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : &it->second;
  }
  // The names in the order they were added: the groups' rows, then the analyses', then the
  // core's engine names, each in its rows' order.
  const std::vector<std::string>& names_in_order() const { return added_; }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::unordered_map<std::string, MethodEntry> entries_;
  std::vector<std::string> added_;
};

}  // namespace kovra::engine::methods
