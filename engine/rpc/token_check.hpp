// The request token guards the engine against requests from anyone but the back end that
// started it. The comparison takes the same time whatever the bytes, so it leaks nothing.
#pragma once

#include <string_view>

namespace kovra::engine::rpc {

bool tokens_equal(std::string_view expected, std::string_view given);

}  // namespace kovra::engine::rpc
