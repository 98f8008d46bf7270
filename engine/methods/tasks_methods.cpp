// The "tasks.*" methods: long analyses run in the background, cancelled and collected.
#include <mutex>

#include "common/params.hpp"
#include "methods/method_groups.hpp"
#include "tasks/task_kinds.hpp"

namespace kovra::engine::methods {

namespace {

// Starts, cancels and reads background tasks through a single TaskRunner kept in the context's
// shared tasks slot. Each handler checks its own parameters first, then asks runner() for that
// object and returns the runner's answer unchanged. The runner is built on first use, so an engine
// that gets no task request never creates one.
constexpr std::size_t kTaskWorkers = 2;

// The lock makes the check and the creation one step, so two first requests cannot build two
// runners. Callers get their own shared_ptr, which keeps the runner alive after the lock is
// released, even if the server resets the slot meanwhile.
Result<std::shared_ptr<tasks::TaskRunner>> runner(MethodContext& ctx) {
  if (!ctx.tasks) return make_failure(ErrorCode::Internal, "background tasks are not set up");
  std::lock_guard lock(ctx.tasks->mutex);
  if (!ctx.tasks->runner) {
    MethodContext own = ctx;
    own.tasks = nullptr;  // the runner does not own itself
    ctx.tasks->runner = std::make_shared<tasks::TaskRunner>(
        std::move(own), tasks::builtin_task_kinds(), kTaskWorkers);
  }
  return ctx.tasks->runner;
}

Result<Json> run(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto kind, required_text(p, "kind"));
  KOVRA_TRY(auto r, runner(ctx));
  // Absent parameters reach the runner as null, not as an empty object.
  return r->start(kind, p.value("params", Json(nullptr)));
}

Result<Json> cancel(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "task_id"));
  KOVRA_TRY(auto r, runner(ctx));
  return r->cancel(id);
}

Result<Json> result(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "task_id"));
  KOVRA_TRY(auto r, runner(ctx));
  return r->record(id);
}

Result<Json> list(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto status, optional_text(p, "status"));
  KOVRA_TRY(auto limit, integer(p, "limit", 50, 0, 1000));
  KOVRA_TRY(auto r, runner(ctx));
  return r->list(status, limit);
}

}  // namespace

MethodRows tasks_method_rows() {
  return {
      {"tasks.run", run},
      {"tasks.cancel", cancel},
      {"tasks.result", result},
      {"tasks.list", list},
  };
}

}  // namespace kovra::engine::methods
