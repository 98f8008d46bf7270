// Back-end events to the pages: one queue per open Server-Sent-Events stream and the hub that
// fans each event out to all of them, independent of how the server writes the streams.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kovra::shell {

// One page's Server-Sent-Events stream: a queue of ready-made event blocks.
class EventStream {
 public:
  explicit EventStream(std::string id) : id_(std::move(id)) {}
  const std::string& id() const { return id_; }

  void push(std::string block);
  // The next block, or nothing after `wait` (time for a keep-alive) or once closed.
  std::optional<std::string> next(std::chrono::milliseconds wait);
  // Every queued block at once, without waiting (empty when none or once closed).
  std::string take_all();
  void close();
  bool closed() const;
  // Called (from the pushing or closing thread) whenever a block arrives or the stream closes,
  // so a connection can send without a thread waiting on the queue. Called once at once when
  // blocks are already queued.
  void on_ready(std::function<void()> wake);

 private:
  std::string id_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::string> queue_;
  bool closed_ = false;
  std::function<void()> wake_;
};

// Back-end events to the pages: streams by id and the event names each one listens for.
class EventHub {
 public:
  // Registers (or replaces) the stream of that id; its listeners are kept across reconnects.
  // `first_block` is queued before any event can reach the stream.
  std::shared_ptr<EventStream> open_stream(const std::string& id, std::string first_block = {});
  void close_stream(const std::shared_ptr<EventStream>& stream);

  // A listener id once the stream is registered (waiting up to `wait` for it), else nothing.
  std::optional<std::uint64_t> listen(const std::string& event, const std::string& stream_id,
                                      std::chrono::milliseconds wait);
  bool unlisten(std::uint64_t listener_id);

  // Delivers the event once to every open stream that listens for its name.
  void emit(std::string_view event, const nlohmann::json& payload);
  // Ends every stream; later streams are refused.
  void shutdown();

 private:
  struct Listener {
    std::string event;
    std::string stream_id;
  };
  std::mutex mu_;
  std::condition_variable cv_;
  std::map<std::string, std::shared_ptr<EventStream>> streams_;
  std::map<std::uint64_t, Listener> listeners_;
  std::uint64_t next_id_ = 1;
  bool shut_down_ = false;
};

// "event: <name>\ndata: <json>\n\n".
std::string sse_block(std::string_view event, const nlohmann::json& payload);
// Event names made only of letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);
// Stream ids of 1 to 64 characters from [A-Za-z0-9_-].
bool is_valid_stream_id(std::string_view id);

}  // namespace kovra::shell
