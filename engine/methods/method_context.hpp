// What every handler may use: the workspace, its database and the notification channel.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace kovra::engine::store {
class Store;
}

namespace kovra::engine::methods {

struct MethodContext {
  std::filesystem::path workspace;
  store::Store* store = nullptr;  // null only in tests of the protocol layer
  // Sends a notification line (no id) to the back end.
  std::function<void(const std::string& method, nlohmann::json params)> notify;
};

}  // namespace kovra::engine::methods
