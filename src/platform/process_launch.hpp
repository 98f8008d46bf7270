// Starting a program without waiting for it (opening a link or a folder for the user).
#pragma once

#include <string>
#include <vector>

#include "app/result.hpp"

namespace kovra::platform {

// Starts a program found on PATH with the given arguments and does not wait for it; the child
// is reaped in the background.
Result<void> launch_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace kovra::platform
