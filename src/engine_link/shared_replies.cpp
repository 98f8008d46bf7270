// One engine answer shared by identical requests.
#include "engine_link/shared_replies.hpp"

#include <chrono>
#include <exception>

namespace kovra::sidecar {

using nlohmann::json;

namespace {

bool settled(const std::shared_future<Result<json>>& f) {
  return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

std::string request_key(std::string_view method, const json& params) {
  std::string key(method);
  key += '\n';
  key += params.dump();
  return key;
}

Result<json> SharedReplies::answer(const std::string& key, const Ask& ask) {
  std::unique_lock lock(mu_);
  const auto it = flights_.find(key);
  if (it == flights_.end()) return fly(lock, key, ask, false);
  Reply reply = it->second.reply;
  // An answer asked ahead is handed to one request only; later ones ask afresh or join a flight.
  if (it->second.kept) {
    if (settled(reply))
      flights_.erase(it);
    else
      it->second.kept = false;
  }
  lock.unlock();
  Result<json> shared = reply.get();
  if (shared) return shared;
  return ask();
}

void SharedReplies::ask_ahead(const std::string& key, const Ask& ask) {
  std::unique_lock lock(mu_);
  if (flights_.contains(key)) return;
  (void)fly(lock, key, ask, true);
}

Result<json> SharedReplies::fly(std::unique_lock<std::mutex>& lock, const std::string& key,
                                const Ask& ask, bool kept) {
  std::promise<Result<json>> promise;
  const std::uint64_t id = next_id_++;
  flights_.insert_or_assign(key, Flight{id, promise.get_future().share(), kept});
  lock.unlock();
  std::optional<Result<json>> got;
  try {
    got.emplace(ask());
  } catch (...) {
    promise.set_exception(std::current_exception());
    lock.lock();
    if (auto it = flights_.find(key); it != flights_.end() && it->second.id == id)
      flights_.erase(it);
    throw;
  }
  promise.set_value(*got);
  lock.lock();
  // Kept only when asked ahead, answered well and still this flight (no write since it began).
  if (auto it = flights_.find(key); it != flights_.end() && it->second.id == id) {
    if (!it->second.kept || !*got) flights_.erase(it);
  }
  return std::move(*got);
}

void SharedReplies::invalidate() {
  std::lock_guard lock(mu_);
  flights_.clear();
}

}  // namespace kovra::sidecar
