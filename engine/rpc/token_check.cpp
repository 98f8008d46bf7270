// The request token guards the engine against requests from anyone but the back end that started
// it.
#include "rpc/token_check.hpp"

#include <cstddef>

namespace kovra::engine::rpc {

bool tokens_equal(std::string_view expected, std::string_view given) {
  // Walk the expected token fully regardless of where the first difference is; a length
  // difference is folded into the same accumulator.
  unsigned diff = expected.size() == given.size() ? 0u : 1u;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0u;
    diff |= static_cast<unsigned char>(expected[i]) ^ g;
  }
  volatile unsigned sink = diff;
  return sink == 0;
}

}  // namespace kovra::engine::rpc
