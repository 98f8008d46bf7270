// The single error value of the compute core and the result type every handler returns.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "kovra/error_code.hpp"
#include "kovra/expected.hpp"

namespace kovra::compute {

// The core's one code of its own; the engine passes it through unchanged.
inline constexpr std::string_view kInvalidParamsCode =
    error_code_text(ErrorCode::ComputeInvalidParams);

struct ComputeError {
  std::string code;
  std::string message;
  // The same refusal as a message code with its figures ({"code", "params"}), so a page writes
  // it in its reader's language; null where the message is all there is.
  nlohmann::json message_code = nullptr;

  friend bool operator==(const ComputeError&, const ComputeError&) = default;
};

// A value or the error that stopped its computation.
template <class T>
using Result = kovra::Expected<T, ComputeError>;

using JsonResult = Result<nlohmann::json>;

// Outcome of a check that produces nothing on success: empty means it passed.
using Check = std::optional<ComputeError>;

// Error with a fixed message.
ComputeError invalid_params(std::string_view message);
// Error taking over a message just formatted from a template.
ComputeError invalid_params_owned(std::string message);
// A refusal of too much work: its Simplified message, and its code ("core.work.…") with the
// figures the page's wording needs.
ComputeError work_refusal(std::string message, std::string_view code, nlohmann::json params);
// The detail an error carries to the page ({"message_code": …}), or null when it has no code.
inline nlohmann::json error_detail(const ComputeError& e) {
  return e.message_code.is_null() ? nlohmann::json(nullptr)
                                  : nlohmann::json{{"message_code", e.message_code}};
}

}  // namespace kovra::compute
