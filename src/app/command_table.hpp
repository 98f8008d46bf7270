// The lookup table of every command row the program is built with.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/command_row.hpp"

namespace kovra {

// The table of the program's own commands: exact, byte-for-byte lookup by name.
class CommandTable {
 public:
  explicit CommandTable(std::vector<std::span<const CommandRow>> groups);

  // Every group the program is built with.
  static const CommandTable& builtin();

  // Nothing when the name is not in the table. Allocates nothing.
  const CommandRow* find(std::string_view name) const;
  std::size_t size() const { return rows_.size(); }
  const std::vector<const CommandRow*>& rows() const { return rows_; }

 private:
  std::vector<const CommandRow*> rows_;  // by name length, then bytes
};

}  // namespace kovra
