// The one-shot channel that carries an engine reply from the reader thread to the waiting call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "engine_link/rpc_protocol.hpp"

namespace kovra::sidecar {

// A one-shot channel carrying one whole reply from the output reader to the waiting request.
// The sending end closes the channel when dropped unsent; sending fails once the receiver left.
class ReplyChannel {
  struct State {
    std::mutex mu;
    std::condition_variable cv;
    std::optional<RpcResponse> value;
    bool sender_gone = false;
    bool receiver_gone = false;
  };

 public:
  class Sender {
   public:
    explicit Sender(std::shared_ptr<State> s) : s_(std::move(s)) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&& o) noexcept {
      close();
      s_ = std::move(o.s_);
      return *this;
    }
    ~Sender() { close(); }
    // False when the receiver has gone away.
    bool send(RpcResponse r) {
      if (!s_) return false;
      std::lock_guard lock(s_->mu);
      if (s_->receiver_gone) return false;
      s_->value = std::move(r);
      s_->cv.notify_all();
      return true;
    }

   private:
    void close() {
      if (!s_) return;
      {
        std::lock_guard lock(s_->mu);
        s_->sender_gone = true;
      }
      s_->cv.notify_all();
      s_.reset();
    }
    std::shared_ptr<State> s_;
  };

  class Receiver {
   public:
    explicit Receiver(std::shared_ptr<State> s) : s_(std::move(s)) {}
    Receiver(Receiver&&) noexcept = default;
    ~Receiver() {
      if (!s_) return;
      std::lock_guard lock(s_->mu);
      s_->receiver_gone = true;
    }
    enum class Outcome { Value, Closed, TimedOut };
    Outcome wait_for(std::chrono::milliseconds timeout, RpcResponse& out) {
      std::unique_lock lock(s_->mu);
      const bool done =
          s_->cv.wait_for(lock, timeout, [&] { return s_->value || s_->sender_gone; });
      if (s_->value) {
        out = std::move(*s_->value);
        s_->value.reset();
        return Outcome::Value;
      }
      return done ? Outcome::Closed : Outcome::TimedOut;
    }

   private:
    std::shared_ptr<State> s_;
  };

  static std::pair<Sender, Receiver> make() {
    auto s = std::make_shared<State>();
    return {Sender(s), Receiver(s)};
  }
};

}  // namespace kovra::sidecar
