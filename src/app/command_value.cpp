// The value a command answers with: plain JSON, or JSON whose object members keep the order they
// were built in (records whose member order is fixed for the page).
#include "app/command_value.hpp"

namespace kovra {

std::string CommandValue::dump() const {
  return std::visit(
      [](const auto& j) {
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      },
      v_);
}

nlohmann::json CommandValue::to_json() const {
  return std::visit([](const auto& j) { return nlohmann::json(j); }, v_);
}

}  // namespace kovra
