// Background tasks: long analyses started by one request and followed by polling. Tasks run on
// worker threads of their own, report progress as notifications, can be cancelled while they
// run, and leave a record in the workspace database.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/message_codes.hpp"
#include "common/method_context.hpp"
#include "common/result.hpp"

namespace kovra::engine::tasks {

using Json = nlohmann::json;

struct TaskState;

// What a running task sees of itself.
class TaskControl {
 public:
  TaskControl(std::shared_ptr<TaskState> state, std::function<void(const Json&)> notify_progress);
  // True once the task was cancelled: the task stops at its next check.
  bool cancelled() const;
  // `done` of `total` units finished; shown as the task's progress, with what it is doing.
  void progress(std::int64_t done, std::int64_t total);
  void progress(std::int64_t done, std::int64_t total, const Message& note);

 private:
  std::shared_ptr<TaskState> state_;
  std::function<void(const Json&)> notify_progress_;
  std::chrono::steady_clock::time_point last_sent_{};
  bool sent_any_ = false;
};

// A kind's computation: the task's parameters in, its result out.
using TaskKind =
    std::function<Result<Json>(methods::MethodContext&, const Json& params, TaskControl&)>;

class TaskRunner {
 public:
  static constexpr std::size_t kMaxUnfinished = 32;

  TaskRunner(methods::MethodContext ctx, std::map<std::string, TaskKind> kinds,
             std::size_t workers);
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  Result<Json> start(const std::string& kind, const Json& params);
  Result<Json> cancel(const std::string& id);
  Result<Json> record(const std::string& id);
  Result<Json> list(const std::optional<std::string>& status, std::int64_t limit);

 private:
  void work();
  void run_one(const std::shared_ptr<TaskState>& task);
  void finish(const std::shared_ptr<TaskState>& task, const std::string& status, const Json& result,
              const Json& error);

  methods::MethodContext ctx_;
  std::map<std::string, TaskKind> kinds_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<TaskState>> queue_;
  std::map<std::string, std::shared_ptr<TaskState>> unfinished_;
  // The last tasks that ended, whose final progress note the store keeps only as its text.
  static constexpr std::size_t kKeptFinished = 32;
  std::deque<std::shared_ptr<TaskState>> finished_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace kovra::engine::tasks
