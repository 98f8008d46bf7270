// How a command is declared: its name, argument kinds and types, record shapes and body.
#include "app/command_row.hpp"

namespace kovra {
namespace {
// Lives as long as the program, so `json()` can return a reference to it for an index past the
// end.
const nlohmann::json kNull;
}

const nlohmann::json& CommandArgs::json(std::size_t i) const {
  return i < values_.size() ? values_[i] : kNull;
}
// Absent, null and wrongly typed arguments all read as an empty string; `opt_text` tells them
// apart from an empty text that was sent.
std::string CommandArgs::text(std::size_t i) const { return opt_text(i).value_or(std::string()); }
std::optional<std::string> CommandArgs::opt_text(std::size_t i) const {
  if (!has(i) || !values_[i].is_string()) return std::nullopt;
  return values_[i].get<std::string>();
}
double CommandArgs::number(std::size_t i) const { return opt_number(i).value_or(0.0); }
std::optional<double> CommandArgs::opt_number(std::size_t i) const {
  // `is_number` also holds for integers, so an integer argument can be read as a double.
  if (!has(i) || !values_[i].is_number()) return std::nullopt;
  return values_[i].get<double>();
}
std::int64_t CommandArgs::integer(std::size_t i) const { return opt_integer(i).value_or(0); }
std::optional<std::int64_t> CommandArgs::opt_integer(std::size_t i) const {
  // Stricter than `opt_number`: a Number argument was decoded to floating point, so even a sent 3
  // yields nothing here.
  if (!has(i) || !values_[i].is_number_integer()) return std::nullopt;
  return values_[i].get<std::int64_t>();
}
bool CommandArgs::boolean(std::size_t i) const { return opt_boolean(i).value_or(false); }
std::optional<bool> CommandArgs::opt_boolean(std::size_t i) const {
  if (!has(i) || !values_[i].is_boolean()) return std::nullopt;
  return values_[i].get<bool>();
}

}  // namespace kovra
