// Runs the page's command calls on a worker pool: decodes the arguments, calls the body and turns
// its result or error into one outcome.
#include "app/dispatcher.hpp"

#include <asio/post.hpp>
#include <variant>

#include "engine_link/sidecar_manager.hpp"

namespace kovra {
namespace {

// Bodies mostly wait on the engine, so the pool is sized for waiting calls, not for cores: as
// many as the loopback server can have in flight.
constexpr std::size_t kDefaultWorkers = 64;

std::size_t pool_size(std::size_t wanted) { return wanted != 0 ? wanted : kDefaultWorkers; }

// Before and after a write: an engine answer begun before it is handed to no later request.
void drop_shared_replies(const std::shared_ptr<const AppState>& state) {
  if (state && state->sidecar) state->sidecar->shared_replies.invalidate();
}

}  // namespace

Dispatcher::Dispatcher(const CommandTable& table, std::size_t threads)
    : table_(table), pool_(pool_size(threads)) {}

Dispatcher::~Dispatcher() { pool_.join(); }

void Dispatcher::manage(std::shared_ptr<AppState> state) {
  std::lock_guard lock(state_mu_);
  state_ = std::move(state);
}

std::shared_ptr<const AppState> Dispatcher::state() const {
  std::lock_guard lock(state_mu_);
  return state_;
}

bool Dispatcher::invoke(std::string_view name, CallBody body, Reply reply) {
  const CommandRow* row = table_.find(name);
  if (row == nullptr) return false;
  asio::post(pool_, [this, row, body = std::move(body), reply = std::move(reply)]() mutable {
    reply(run(*row, body));
  });
  return true;
}

CommandOutcome Dispatcher::run(const CommandRow& row, const CallBody& body) const {
  CommandContext ctx;
  if (row.takes_state) {
    ctx.state = state();
    if (!ctx.state) {
      return {CommandOutcome::Kind::ArgumentFailure,
              "state not managed for field `state` on command `" + std::string(row.name) +
                  "`: the application state is not registered yet"};
    }
  }
  auto args = decode_args(row, body);
  if (auto* err = std::get_if<std::string>(&args))
    return {CommandOutcome::Kind::ArgumentFailure, *err};
  ctx.args = std::move(std::get<CommandArgs>(args));
  const auto writer = row.writes ? state() : nullptr;
  drop_shared_replies(writer);
  auto result = row.body(ctx);
  drop_shared_replies(writer);
  if (!result) return {CommandOutcome::Kind::CommandFailure, app_error_to_json(result.error())};
  return {CommandOutcome::Kind::Success, std::move(result).value()};
}

}  // namespace kovra
