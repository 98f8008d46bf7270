// Reading a request's Accept-Encoding: whether the client takes a given content coding.
#pragma once

#include <optional>
#include <string_view>

namespace kovra::shell {

// True when `accept_encoding` lists `coding` (or `*`) with a non-zero quality; names compare
// without regard to case. An absent or empty header accepts no coding.
bool accepts_coding(std::optional<std::string_view> accept_encoding, std::string_view coding);

}  // namespace kovra::shell
