// The fixture of the engine-link tests: a fake engine started per test and every log line captured.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/logging.hpp"
#include "crypto/sha256.hpp"
#include "engine_link/engine_settings.hpp"
#include "engine_link/sidecar_manager.hpp"
#include "fake_https_server.hpp"

namespace kovra::testing {

// Collects every log line of every target, through the application's own log sink.
class LogCapture {
 public:
  static LogCapture& instance() {
    static LogCapture c;
    return c;
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mu_);
    return lines_;
  }
  std::size_t count(const std::string& needle) {
    std::size_t n = 0;
    for (const auto& l : lines())
      if (l.find(needle) != std::string::npos) ++n;
    return n;
  }

 private:
  LogCapture() {
    install_logging(*LogFilter::parse("debug"), false, [this](std::string_view line) {
      std::lock_guard lock(mu_);
      lines_.emplace_back(line);
    });
  }
  std::mutex mu_;
  std::vector<std::string> lines_;
};

struct Event {
  std::string name;
  nlohmann::json payload;
};

// Records the events the back end publishes.
class EventLog {
 public:
  sidecar::EventEmitter emitter() {
    return [this](std::string_view name, const nlohmann::json& payload) {
      std::lock_guard lock(mu_);
      events_.push_back({std::string(name), payload});
      cv_.notify_all();
    };
  }
  std::vector<Event> all() {
    std::lock_guard lock(mu_);
    return events_;
  }
  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (const auto& e : all())
      if (e.name == "kovra-sidecar-status") out.push_back(e.payload["status"].get<std::string>());
    return out;
  }
  // Waits (bounded) until `pred` holds for the recorded events.
  bool wait_for(const std::function<bool(const std::vector<Event>&)>& pred,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, timeout, [&] { return pred(events_); });
  }
  bool wait_for_status_count(const std::string& status, std::size_t n,
                             std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
    return wait_for(
        [&](const std::vector<Event>& ev) {
          std::size_t k = 0;
          for (const auto& e : ev)
            if (e.name == "kovra-sidecar-status" && e.payload["status"] == status) ++k;
          return k >= n;
        },
        timeout);
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<Event> events_;
};

// A private data folder, application folder and workspace, with the fake engine as the shipped
// copy whose digest the "application" carries.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture::instance();
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    unsetenv("KOVRA_SIDECAR_CMD");
    unsetenv("KOVRA_RUST_ENGINE");
    std::filesystem::create_directories(workspace());
    ship_engine(FAKE_ENGINE_PATH, true);
    sidecar::EngineTimings t;
    t.ping_timeout = std::chrono::milliseconds(400);
    t.ping_gap = std::chrono::milliseconds(20);
    t.restart_unit = std::chrono::milliseconds(100);
    t.idle_look_again = std::chrono::milliseconds(50);
    t.ready_poll = std::chrono::milliseconds(20);
    manager = std::make_shared<sidecar::SidecarManager>(t);
    app = events.emitter();
  }
  void TearDown() override {
    sidecar::stop_sidecar(*manager);
    // Recovery threads of this test end at their next check once the engine is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  std::filesystem::path workspace() const { return data_.path() / "Kovra" / "workspace"; }
  std::filesystem::path shipped() const { return app_dir_.path() / "kovra-analyzer"; }

  // Places `program` beside the "application"; with `trusted` its digest is the built-in one.
  void ship_engine(const std::string& program, bool trusted) {
    std::filesystem::remove_all(shipped());
    std::filesystem::copy_file(program, shipped());
    std::filesystem::permissions(shipped(), std::filesystem::perms::owner_all);
    set_digest(trusted ? crypto::sha256_hex(read_file(shipped())) : "");
  }
  void set_digest(const std::string& digest) {
    sidecar::set_engine_settings({app_dir_.path(), digest, workspace()});
  }
  void set_mode(const std::string& mode) { write_file(workspace() / "fake-engine-mode", mode); }

  sidecar::Result<void> start() {
    std::lock_guard lock(manager->lifecycle_mu);
    return sidecar::start_sidecar(manager, app);
  }

  TempDir data_;
  TempDir app_dir_;
  std::shared_ptr<sidecar::SidecarManager> manager;
  EventLog events;
  sidecar::EventEmitter app;
};

}  // namespace kovra::testing
