// The table of the program's own commands, built from every group's rows.
#include "app/command_table.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kovra {
namespace {

bool before(const CommandRow* a, const CommandRow* b) {
  if (a->name.size() != b->name.size()) return a->name.size() < b->name.size();
  return a->name < b->name;
}

}  // namespace

CommandTable::CommandTable(std::vector<std::span<const CommandRow>> groups) {
  for (const auto& g : groups)
    for (const auto& row : g) rows_.push_back(&row);
  std::sort(rows_.begin(), rows_.end(), before);
  for (std::size_t i = 1; i < rows_.size(); ++i) {
    if (rows_[i - 1]->name == rows_[i]->name) {
      // A duplicated name is a build fault of the table itself.
      std::fprintf(stderr, "duplicate command %.*s\n", static_cast<int>(rows_[i]->name.size()),
                   rows_[i]->name.data());
      std::abort();
    }
  }
}

const CommandTable& CommandTable::builtin() {
  static const CommandTable table(commands::builtin_command_groups());
  return table;
}

const CommandRow* CommandTable::find(std::string_view name) const {
  // Ordered by length first, so names of another length are passed over without comparing
  // their bytes.
  auto it = std::lower_bound(rows_.begin(), rows_.end(), name,
                             [](const CommandRow* r, std::string_view n) {
                               if (r->name.size() != n.size()) return r->name.size() < n.size();
                               return r->name < n;
                             });
  if (it != rows_.end() && (*it)->name == name) return *it;
  return nullptr;
}

}  // namespace kovra
