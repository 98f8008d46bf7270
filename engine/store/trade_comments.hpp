// The trades' comment texts, which the frame does not carry: read on demand for the few
// analyses that look at what the platform wrote there (close reasons).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/selection.hpp"
#include "store/sqlite.hpp"

namespace kovra::engine::store {

// (trade id, comment) of every selected trade whose comment is not empty.
Result<std::vector<std::pair<std::int64_t, std::string>>> selection_comments(
    Database& db, const Selection& selection);

}  // namespace kovra::engine::store
