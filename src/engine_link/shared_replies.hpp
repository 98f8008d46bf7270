// One engine answer shared by identical requests: a request made while an identical one is under
// way waits for that one's answer, and an answer asked for ahead of need (the start's core pack)
// is kept for the first identical request. A write ends both, so no answer begun before a write
// is handed to a request made after it.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "backend_support/errors.hpp"

namespace kovra::sidecar {

class SharedReplies {
 public:
  using Ask = std::function<Result<nlohmann::json>()>;

  // The answer under way or kept for `key`, else `ask`'s own, shared while it runs. A shared
  // answer that failed is asked for again by each of its waiters.
  Result<nlohmann::json> answer(const std::string& key, const Ask& ask);

  // Asks now (on the caller's thread) and keeps a good answer for the first request of `key`.
  void ask_ahead(const std::string& key, const Ask& ask);

  // A write begins or has ended: nothing under way or kept is handed out from now on.
  void invalidate();

 private:
  using Reply = std::shared_future<Result<nlohmann::json>>;
  struct Flight {
    std::uint64_t id;
    Reply reply;
    bool kept;  // asked ahead and not yet taken
  };

  Result<nlohmann::json> fly(std::unique_lock<std::mutex>& lock, const std::string& key,
                             const Ask& ask, bool kept);

  std::mutex mu_;
  std::uint64_t next_id_ = 1;
  std::unordered_map<std::string, Flight> flights_;
};

// The key of one engine request: its method and its parameters as written (members sorted).
std::string request_key(std::string_view method, const nlohmann::json& params);

}  // namespace kovra::sidecar
