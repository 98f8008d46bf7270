// Back-end events to the pages: one queue per open Server-Sent-Events stream and the hub that fans
// each event out to all of them, independent of how the server writes the streams.
#include "shell/event_hub.hpp"

#include <set>

namespace kovra::shell {
namespace {

// The limit counts blocks, not bytes. When it is reached, the oldest block makes room for the
// newest.
constexpr std::size_t kMaxQueued = 10000;

bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

void EventStream::push(std::string block) {
  std::function<void()> wake;
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    // A page that stopped reading must not grow the queue without bound.
    if (queue_.size() >= kMaxQueued) queue_.pop_front();
    queue_.push_back(std::move(block));
    // The callback is copied under the lock but called after it is released: it may call back into
    // this stream, for example take_all, which locks the same mutex.
    wake = wake_;
  }
  cv_.notify_one();
  if (wake) wake();
}

std::string EventStream::take_all() {
  std::lock_guard lock(mu_);
  std::string out;
  // Blocks still queued at the time of closing are not handed out, neither here nor by next.
  if (closed_) return out;
  for (auto& b : queue_) out += b;
  queue_.clear();
  return out;
}

void EventStream::on_ready(std::function<void()> wake) {
  bool ready = false;
  {
    std::lock_guard lock(mu_);
    wake_ = wake;
    // Readiness is read under the same lock that stores the callback. A block pushed earlier is
    // reported by the call below, a later one by push, so none is missed. Passing null removes the
    // callback.
    ready = closed_ || !queue_.empty();
  }
  if (ready && wake) wake();
}

std::optional<std::string> EventStream::next(std::chrono::milliseconds wait) {
  std::unique_lock lock(mu_);
  cv_.wait_for(lock, wait, [&] { return closed_ || !queue_.empty(); });
  // A timeout and a closed stream both give nothing; closed() tells them apart.
  if (closed_ || queue_.empty()) return std::nullopt;
  std::string out = std::move(queue_.front());
  queue_.pop_front();
  return out;
}

void EventStream::close() {
  std::function<void()> wake;
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    closed_ = true;
    // Moving the callback out drops what it captured once this call ends. With the early return
    // above, closing wakes the connection at most once.
    wake = std::move(wake_);
    wake_ = nullptr;
  }
  cv_.notify_all();
  if (wake) wake();
}

bool EventStream::closed() const {
  std::lock_guard lock(mu_);
  return closed_;
}

std::shared_ptr<EventStream> EventHub::open_stream(const std::string& id, std::string first_block) {
  auto stream = std::make_shared<EventStream>(id);
  // The stream is not in the map yet, so emit cannot put an event ahead of this block.
  if (!first_block.empty()) stream->push(std::move(first_block));
  std::shared_ptr<EventStream> replaced;
  {
    std::lock_guard lock(mu_);
    if (shut_down_) {
      stream->close();
      return stream;
    }
    auto& slot = streams_[id];
    // A page that reconnects under the same id takes over the slot. The old stream is closed after
    // the lock is released, because closing runs its callback.
    replaced = std::move(slot);
    slot = stream;
  }
  if (replaced) replaced->close();
  cv_.notify_all();
  return stream;
}

void EventHub::close_stream(const std::shared_ptr<EventStream>& stream) {
  stream->close();
  std::lock_guard lock(mu_);
  auto it = streams_.find(stream->id());
  // The pointer is compared as well as the id: when a reconnect has already replaced this stream,
  // its late close must not remove the successor.
  if (it != streams_.end() && it->second == stream) streams_.erase(it);
}

std::optional<std::uint64_t> EventHub::listen(const std::string& event,
                                              const std::string& stream_id,
                                              std::chrono::milliseconds wait) {
  std::unique_lock lock(mu_);
  // A page may ask to listen before its stream request has arrived, so this waits for open_stream
  // to signal. Shutdown ends the wait early.
  const bool open =
      cv_.wait_for(lock, wait, [&] { return shut_down_ || streams_.count(stream_id) != 0; });
  if (!open || shut_down_) return std::nullopt;
  // Ids count up from 1 and are not reused after unlisten, so a stale id does not remove someone
  // else's listener.
  const std::uint64_t id = next_id_++;
  listeners_[id] = Listener{event, stream_id};
  return id;
}

bool EventHub::unlisten(std::uint64_t listener_id) {
  std::lock_guard lock(mu_);
  return listeners_.erase(listener_id) != 0;
}

void EventHub::emit(std::string_view event, const nlohmann::json& payload) {
  // A name with other characters could break the stream's framing; no page can listen for it.
  if (!is_valid_event_name(event)) return;
  std::vector<std::shared_ptr<EventStream>> targets;
  {
    std::lock_guard lock(mu_);
    std::set<std::string> seen;
    for (const auto& [id, l] : listeners_) {
      // Two listeners for the same event on one stream still mean one delivery.
      if (l.event != event || !seen.insert(l.stream_id).second) continue;
      // A listener whose stream is currently gone is skipped but kept, and works again after a
      // reconnect.
      auto it = streams_.find(l.stream_id);
      if (it != streams_.end()) targets.push_back(it->second);
    }
  }
  if (targets.empty()) return;
  const std::string block = sse_block(event, payload);
  // Pushing happens without the hub's lock, since it runs wake callbacks. The shared pointers keep
  // the streams alive even if they are closed meanwhile.
  for (const auto& s : targets) s->push(block);
}

void EventHub::shutdown() {
  std::map<std::string, std::shared_ptr<EventStream>> streams;
  {
    std::lock_guard lock(mu_);
    shut_down_ = true;
    // The map is emptied under the lock and the streams are closed outside it. Because the flag is
    // set in the same step, open_stream cannot register another one in between.
    streams.swap(streams_);
  }
  for (auto& [id, s] : streams) s->close();
  cv_.notify_all();
}

std::string sse_block(std::string_view event, const nlohmann::json& payload) {
  std::string out = "event: ";
  out += event;
  out += "\ndata: ";
  // Compact JSON holds no raw line break, so one data line carries the payload.
  out += payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out += "\n\n";
  return out;
}

bool is_valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!word_char(c) && c != '/' && c != ':') return false;
  return true;
}

bool is_valid_stream_id(std::string_view id) {
  // The length is counted in bytes, which equals characters here because only ASCII passes the
  // check below.
  if (id.empty() || id.size() > 64) return false;
  for (const char c : id)
    if (!word_char(c)) return false;
  return true;
}

}  // namespace kovra::shell
