#pragma once

#include <string>

namespace kovra::engine {

// A random UUID version 4, lower-case hyphenated.
std::string new_id();

}  // namespace kovra::engine
