// Runs the page's command calls on a worker pool: decodes the arguments, calls the body and
// turns its result or error into one outcome.
#pragma once

#include <asio/thread_pool.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/app_state.hpp"
#include "app/arg_decode.hpp"
#include "app/command_table.hpp"
#include "app/command_value.hpp"

namespace kovra {

// How one call ended: the body's value, its command error object, or the shell's own
// argument/state error as a JSON string.
struct CommandOutcome {
  enum class Kind { Success, CommandFailure, ArgumentFailure };
  Kind kind;
  CommandValue value;
};

// Routes the page's calls of the program's own commands to their bodies, one task per call on
// a pool of worker threads.
class Dispatcher {
 public:
  using Reply = std::function<void(CommandOutcome)>;

  explicit Dispatcher(const CommandTable& table, std::size_t threads = 0);
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // The managed state, registered once by the set-up hook.
  void manage(std::shared_ptr<AppState> state);

  // False when the name is not in the table (the call is dropped unanswered); otherwise a
  // task has been started and will answer through `reply` exactly once.
  bool invoke(std::string_view name, CallBody body, Reply reply);

  // Runs one call on the current thread: decoding, body, outcome.
  CommandOutcome run(const CommandRow& row, const CallBody& body) const;

 private:
  std::shared_ptr<const AppState> state() const;

  const CommandTable& table_;
  asio::thread_pool pool_;
  mutable std::mutex state_mu_;
  std::shared_ptr<const AppState> state_;
};

}  // namespace kovra
