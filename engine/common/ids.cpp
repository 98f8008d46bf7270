// Ids for tasks and import batches, random (UUID version 4) so that no two ever meet.
#include "common/ids.hpp"

#include <uuid/uuid.h>

namespace kovra::engine {

std::string new_id() {
  uuid_t raw;
  uuid_generate_random(raw);
  char text[37];
  uuid_unparse_lower(raw, text);
  return text;
}

}  // namespace kovra::engine
