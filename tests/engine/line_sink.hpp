// An output stream for tests that collects whole lines as the server flushes them, safely
// across the server's worker threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace kovra::engine::testing {

// Gathers what is written to a stream and hands it to a waiting test as parsed JSON, one value per
// line. Written text collects in pending_; a flush calls sync, which moves the finished lines to
// lines_ under the mutex and wakes wait_for. Writes append to pending_ without the lock, so the
// writer must let one thread at a time write and flush.
class LineSink : public std::streambuf {
 public:
  // Counts lines from the start and removes none. On timeout it returns what has arrived, so
  // callers check the size.
  std::vector<nlohmann::json> wait_for(std::size_t count,
                                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, limit, [&] { return lines_.size() >= count; });
    std::vector<nlohmann::json> out;
    for (const auto& l : lines_) out.push_back(nlohmann::json::parse(l));
    return out;
  }

 protected:
  int_type overflow(int_type ch) override {
    if (ch != traits_type::eof()) pending_.push_back(static_cast<char>(ch));
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    std::lock_guard lock(mutex_);
    std::size_t start = 0;
    for (std::size_t nl; (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines_.push_back(pending_.substr(start, nl - start));
    }
    // An unfinished line stays for the next flush.
    pending_.erase(0, start);
    cv_.notify_all();
    return 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::string pending_;
  std::vector<std::string> lines_;
};

}  // namespace kovra::engine::testing
