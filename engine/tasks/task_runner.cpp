// Background tasks: long analyses started by one request and followed by polling.
#include "tasks/task_runner.hpp"

#include <algorithm>
#include <exception>

#include "common/ids.hpp"
#include "kovra/error_code.hpp"
#include "store/store_access.hpp"
#include "store/task_records.hpp"

namespace kovra::engine::tasks {

// Runs long computations on worker threads and keeps each one's state twice, as a database row and
// as a shared TaskState in memory. start writes the row and queues the task, a worker takes it
// through work and run_one, and finish closes the row and sends the last notification. The
// runner's mutex guards the queue and the lists of tasks, while a task's own mutex guards its
// progress; the two are taken one after the other, not nested. Cancelling sets a flag that the
// running computation has to check for itself.
struct TaskState {
  std::string id;
  std::string kind;
  Json params;
  // Atomic, so the worker can poll it without taking the mutex.
  std::atomic<bool> cancel{false};
  std::mutex mutex;  // guards the fields below
  bool running = false;
  double progress = 0.0;
  std::string message;
  Json message_code;  // null until the task says what it is doing
};

namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(100);

Json cancelled_error() {
  return Json{{"code", error_code_text(ErrorCode::TaskCancelled)}, {"message", "任务已取消"}};
}

// Each call opens a connection of its own, so workers and callers do not share one here. If
// connecting fails, that failure is returned and the body does not run.
template <typename Write>
Status write(methods::MethodContext& ctx, Write&& body) {
  KOVRA_TRY(auto conn, methods::connect(ctx));
  return methods::in_transaction(conn.db(), [&](store::Database& db) { return body(db); });
}

}  // namespace

TaskControl::TaskControl(std::shared_ptr<TaskState> state,
                         std::function<void(const Json&)> notify_progress)
    : state_(std::move(state)), notify_progress_(std::move(notify_progress)) {}

bool TaskControl::cancelled() const { return state_->cancel.load(); }

// The note is stored before the counts go out, so a page that polls on the notification already
// finds the new text.
void TaskControl::progress(std::int64_t done, std::int64_t total, const Message& note) {
  {
    std::lock_guard lock(state_->mutex);
    state_->message = note.text;
    state_->message_code = message_json(note);
  }
  progress(done, total);
}

void TaskControl::progress(std::int64_t done, std::int64_t total) {
  {
    std::lock_guard lock(state_->mutex);
    // 3 of 4 gives 0.75, 5 of 4 is capped at 1.0, and a total of 0 gives 0.0 instead of a division
    // by zero.
    state_->progress = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
    if (state_->progress > 1.0) state_->progress = 1.0;
  }
  const auto now = std::chrono::steady_clock::now();
  // Drops only the notification; the stored progress above is already up to date. The first report
  // and one with done >= total go out whatever the interval.
  if (sent_any_ && done < total && now - last_sent_ < kProgressInterval) return;
  sent_any_ = true;
  last_sent_ = now;
  notify_progress_(Json{{"task_id", state_->id}, {"done", done}, {"total", total}});
}

TaskRunner::TaskRunner(methods::MethodContext ctx, std::map<std::string, TaskKind> kinds,
                       std::size_t workers)
    : ctx_(std::move(ctx)), kinds_(std::move(kinds)) {
  // Tasks a stopped engine left behind can never end: they are failed so no page polls them
  // for ever.
  (void)write(ctx_, [](store::Database& db) {
    return store::fail_unfinished_tasks(db, "分析引擎在任务结束前已停止，请重新运行");
  });
  // Workers start last, after the clean-up above, so it cannot fail a task of this runner, and the
  // members they use are already built.
  for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

TaskRunner::~TaskRunner() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Running tasks are asked to stop, since join waits for them to return. Tasks still queued are
    // not run, and their rows stay unfinished until the next runner's constructor fails them.
    for (auto& [_, task] : unfinished_) task->cancel = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

Result<Json> TaskRunner::start(const std::string& kind, const Json& params) {
  if (!kinds_.contains(kind)) {
    std::string known;
    for (const auto& [name, _] : kinds_) known += (known.empty() ? "" : ", ") + name;
    return invalid_params("unknown task kind: " + kind + " (" + known + ")");
  }
  if (!params.is_null() && !params.is_object()) {
    return invalid_params("params must be an object or null");
  }
  auto task = std::make_shared<TaskState>();
  task->id = new_id();
  task->kind = kind;
  task->params = params.is_null() ? Json::object() : params;
  {
    // The lock is held from the count to the insertion, so two simultaneous starts cannot both
    // take the last free place.
    std::lock_guard lock(mutex_);
    if (unfinished_.size() >= kMaxUnfinished) {
      return invalid_params("too many unfinished tasks (at most " + std::to_string(kMaxUnfinished) +
                            ")");
    }
    // The row is written before the task is queued, so it exists when a worker marks it running.
    // If the write fails, nothing is queued and the caller gets the error.
    KOVRA_TRY_VOID(write(ctx_, [&](store::Database& db) {
      return store::insert_task(db, task->id, kind, task->params);
    }));
    unfinished_[task->id] = task;
    queue_.push_back(task);
  }
  wake_.notify_one();
  return Json{{"task_id", task->id}, {"kind", kind}, {"status", "pending"}};
}

Result<Json> TaskRunner::cancel(const std::string& id) {
  std::shared_ptr<TaskState> task;
  {
    std::lock_guard lock(mutex_);
    auto it = unfinished_.find(id);
    if (it != unfinished_.end()) task = it->second;
  }
  // No longer in memory as unfinished: the stored status is reported unchanged, or not found for
  // an unknown id.
  if (!task) {
    KOVRA_TRY(auto conn, methods::connect(ctx_));
    KOVRA_TRY(auto status, store::task_status(conn.db(), id));
    if (!status) return not_found("task not found: " + id);
    return Json{{"task_id", id}, {"status", *status}, {"cancel_requested", false}};
  }
  // Set before the queue is searched: a worker that takes the task in between still sees the flag
  // in run_one.
  task->cancel = true;
  bool waiting = false;
  {
    std::lock_guard lock(mutex_);
    // Taking the task out under the lock means no worker can pick it up afterwards, so this call
    // must finish it itself.
    auto it = std::find(queue_.begin(), queue_.end(), task);
    if (it != queue_.end()) {
      queue_.erase(it);
      waiting = true;
    }
  }
  // A task that has not started ends at once; a running one ends at its next check.
  if (waiting) {
    finish(task, "cancelled", nullptr, cancelled_error());
    return Json{{"task_id", id}, {"status", "cancelled"}, {"cancel_requested", true}};
  }
  return Json{{"task_id", id}, {"status", "running"}, {"cancel_requested", true}};
}

Result<Json> TaskRunner::record(const std::string& id) {
  // The row is read before the memory state, so the task may end in between. That is why the live
  // values are laid over the row only while the task is unfinished and the row says running.
  KOVRA_TRY(auto conn, methods::connect(ctx_));
  KOVRA_TRY(auto out, store::get_task(conn.db(), id));
  std::shared_ptr<TaskState> task;
  bool unfinished = false;
  {
    std::lock_guard lock(mutex_);
    if (auto it = unfinished_.find(id); it != unfinished_.end()) {
      task = it->second;
      unfinished = true;
    } else if (auto done = std::find_if(finished_.begin(), finished_.end(),
                                        [&](const auto& f) { return f->id == id; });
               done != finished_.end()) {
      task = *done;
    }
  }
  if (task) {
    std::lock_guard lock(task->mutex);
    if (unfinished && out["status"] == "running") {
      out["progress"] = task->progress;
      out["message"] = task->message;
    }
    // The code is added only when it belongs to the text being returned; a row read before a newer
    // note keeps its text without a code.
    if (!task->message_code.is_null() && out["message"] == task->message) {
      out["message_code"] = task->message_code;
    }
  }
  return out;
}

Result<Json> TaskRunner::list(const std::optional<std::string>& status, std::int64_t limit) {
  KOVRA_TRY(auto conn, methods::connect(ctx_));
  return store::list_tasks(conn.db(), status, limit);
}

void TaskRunner::work() {
  for (;;) {
    std::shared_ptr<TaskState> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Stopping comes before waiting tasks, so shutdown does not work through the queue.
      if (stopping_) return;
      task = queue_.front();
      queue_.pop_front();
    }
    run_one(task);
  }
}

void TaskRunner::run_one(const std::shared_ptr<TaskState>& task) {
  if (task->cancel) {
    finish(task, "cancelled", nullptr, cancelled_error());
    return;
  }
  {
    std::lock_guard lock(task->mutex);
    task->running = true;
  }
  (void)write(ctx_, [&](store::Database& db) { return store::mark_task_running(db, task->id); });
  auto notify = ctx_.notify;
  TaskControl control(task, [notify](const Json& p) {
    if (notify) notify("task.progress", p);
  });
  // Sends the first notification at once. A kind's own first report within the next 100 ms is
  // therefore stored but not notified, unless it is a final one.
  control.progress(0, 1);
  Result<Json> outcome = Json();
  try {
    outcome = kinds_.at(task->kind)(ctx_, task->params, control);
  } catch (const std::exception& e) {
    outcome = make_failure(ErrorCode::Internal, std::string("task failed: ") + e.what());
  }
  // Checked before the outcome: a cancel that arrives during the computation wins even if a result
  // came back, and that result is dropped.
  if (task->cancel) {
    finish(task, "cancelled", nullptr, cancelled_error());
  } else if (outcome) {
    finish(task, "completed", *outcome, nullptr);
  } else {
    Json error{{"code", outcome.error().code}, {"message", outcome.error().message}};
    if (!outcome.error().data.is_null()) error["data"] = outcome.error().data;
    finish(task, "failed", nullptr, error);
  }
}

// Leaving unfinished_ decides who ends the task: only the caller that erases the entry goes on to
// write the row and notify, so a task ends once. It also frees a place under kMaxUnfinished before
// the row is written.
void TaskRunner::finish(const std::shared_ptr<TaskState>& task, const std::string& status,
                        const Json& result, const Json& error) {
  {
    std::lock_guard lock(mutex_);
    if (unfinished_.erase(task->id) == 0) return;  // ended already
    finished_.push_back(task);
    if (finished_.size() > kKeptFinished) finished_.pop_front();
  }
  std::string message;
  {
    // Copied under the task's lock, so the database write runs without holding it.
    std::lock_guard lock(task->mutex);
    message = task->message;
  }
  (void)write(ctx_, [&](store::Database& db) {
    return store::finish_task(db, task->id, status, result, error, message);
  });
  if (!ctx_.notify) return;
  if (status == "completed") {
    ctx_.notify("task.completed", Json{{"task_id", task->id}, {"kind", task->kind}});
  } else {
    // Cancelled tasks are announced this way too; the code inside error tells them from real
    // failures.
    ctx_.notify("task.failed", Json{{"task_id", task->id}, {"kind", task->kind}, {"error", error}});
  }
}

}  // namespace kovra::engine::tasks
