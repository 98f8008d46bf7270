// What every handler may use: the workspace, its database and the notification channel.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace kovra::engine::store {
class Store;
}
namespace kovra::engine::tasks {
class TaskRunner;
}

namespace kovra::engine::methods {

struct MethodContext {
  std::filesystem::path workspace;
  store::Store* store = nullptr;  // null only in tests of the protocol layer
  // Sends a notification line (no id) to the back end.
  std::function<void(const std::string& method, nlohmann::json params)> notify;
  // The background-task runner, made by the first task method and shared by every copy of the
  // context; its owner resets it before `notify` goes away.
  struct TaskSlot {
    std::mutex mutex;
    std::shared_ptr<tasks::TaskRunner> runner;
  };
  std::shared_ptr<TaskSlot> tasks = std::make_shared<TaskSlot>();
};

}  // namespace kovra::engine::methods
