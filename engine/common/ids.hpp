// Ids for tasks and import batches, random (UUID version 4) so that no two ever meet.
#pragma once

#include <string>

namespace kovra::engine {

// A random UUID version 4, lower-case hyphenated.
std::string new_id();

}  // namespace kovra::engine
