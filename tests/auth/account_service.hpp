// A fake of the maker's web account and platform AI on loopback HTTPS: sign-in, token renewal,
// the AI quota (status, reserve, refund) and the AI chat. By default it behaves like the real
// service (tokens it issued are accepted until it expires them; the quota counts reservations);
// a test queues exact replies for a path, and may hold renewals at a gate.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fake_https_server.hpp"
#include "support/signed_manifests.hpp"

namespace kovra::testing {

inline constexpr const char* kAccountApi = "/wp-json/vesko-toolbox/v1";

class AccountService {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };
  struct Request {
    std::string path, authorization, body;
  };

  AccountService() {
    const std::vector<std::string> paths = {"/sso/login",
                                            "/sso/refresh",
                                            "/kovra/ai-quota/status",
                                            "/kovra/ai-quota/reserve",
                                            "/kovra/ai-quota/refund",
                                            "/kovra/ai/chat"};
    for (const auto& p : paths) {
      server_.server().Post(std::string(kAccountApi) + p,
                            [this, p](const httplib::Request& req, httplib::Response& res) {
                              const Reply r = answer(p, req);
                              res.status = r.status;
                              res.set_content(r.body, "application/json");
                            });
    }
  }
  ~AccountService() { release_refresh(); }

  bool start() { return server_.start(); }
  std::string connect_to_env() const { return server_.connect_to_env(); }
  std::string ca_file() const { return server_.ca_file(); }

  // The next replies of a path, in order; after them the default behaviour again.
  void queue(const std::string& path, int status, const std::string& body) {
    std::lock_guard lock(mu_);
    scripted_[path].push_back({status, body});
  }
  std::vector<Request> requests(const std::string& path = "") {
    std::lock_guard lock(mu_);
    std::vector<Request> out;
    for (const auto& r : requests_)
      if (path.empty() || r.path == path) out.push_back(r);
    return out;
  }
  // Every token the service has issued, for the secret searches.
  std::vector<std::string> issued() {
    std::lock_guard lock(mu_);
    return issued_;
  }
  // Turns every access token issued so far into an expired one.
  void expire_tokens() {
    std::lock_guard lock(mu_);
    valid_.clear();
  }
  // Renewal requests wait until released; `wait_for_refresh` returns once one is waiting.
  void hold_refresh() {
    std::lock_guard lock(mu_);
    hold_ = true;
  }
  bool wait_for_refresh() {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_ > 0; });
  }
  void release_refresh() {
    std::lock_guard lock(mu_);
    hold_ = false;
    cv_.notify_all();
  }
  void set_quota(std::uint32_t limit, std::uint32_t used) {
    std::lock_guard lock(mu_);
    limit_ = limit;
    used_ = used;
  }
  std::uint32_t used() {
    std::lock_guard lock(mu_);
    return used_;
  }

  std::string password = "correct horse battery";

 private:
  nlohmann::json quota() const {
    return {{"tier", "pro"},
            {"label", "专业版"},
            {"limit", limit_},
            {"used", used_},
            {"remaining", limit_ - std::min(used_, limit_)},
            {"resetAt", "2026-12-18 00:00"},
            {"authenticated", true},
            {"source", "server"}};
  }
  std::string issue(const std::string& kind) {
    std::string token = kind + "-" + std::to_string(++serial_) + "-Zq8Kx3mW1vN7pR2t";
    issued_.push_back(token);
    if (kind == "access") valid_.push_back(token);
    return token;
  }
  // A request without a token is the device's own (signed out); one with a token needs a live
  // one.
  bool bearer_ok(const httplib::Request& req) const {
    const std::string h = req.get_header_value("Authorization");
    if (h.empty()) return true;
    for (const auto& t : valid_)
      if (h == "Bearer " + t) return true;
    return false;
  }
  static std::string dump(const nlohmann::json& j) { return j.dump(); }

  Reply answer(const std::string& path, const httplib::Request& req) {
    std::unique_lock lock(mu_);
    requests_.push_back({path, req.get_header_value("Authorization"), req.body});
    if (path == "/sso/refresh" && hold_) {
      ++waiting_;
      cv_.notify_all();
      cv_.wait(lock, [&] { return !hold_; });
      --waiting_;
    }
    if (auto it = scripted_.find(path); it != scripted_.end() && !it->second.empty()) {
      Reply r = it->second.front();
      it->second.pop_front();
      return r;
    }
    const auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (path == "/sso/login") {
      if (!body.is_object() || body.value("password", "") != password)
        return {401, R"({"code":"AUTH.WRONG_PASSWORD","message":"bad"})"};
      nlohmann::json user = {{"id", 42},
                             {"username", body.value("username", "")},
                             {"email", "trader@example.com"},
                             {"nickname", "小明"},
                             {"avatarUrl", ""},
                             {"roles", {"subscriber"}}};
      return {200, dump({{"code", "ok"},
                         {"data",
                          {{"jwt", issue("access")},
                           {"refreshToken", issue("refresh")},
                           {"expiresIn", 3600},
                           {"user", user}}}})};
    }
    if (path == "/sso/refresh") {
      return {200, dump({{"data",
                          {{"token", issue("access")},
                           {"refresh_token", issue("refresh")},
                           {"expires_in", 3600}}}})};
    }
    if (path.starts_with("/kovra/")) {
      if (!bearer_ok(req))
        return {401, R"({"code":"AUTH.TOKEN_EXPIRED","message":"Token expired"})"};
    }
    if (path == "/kovra/ai-quota/status") return {200, dump({{"ok", true}, {"quota", quota()}})};
    if (path == "/kovra/ai-quota/reserve") {
      if (used_ >= limit_)
        return {429, dump({{"ok", false}, {"code", "AI_QUOTA.EXCEEDED"}, {"quota", quota()}})};
      ++used_;
      return {200, dump({{"ok", true},
                         {"reservationId", "res-" + std::to_string(++serial_)},
                         {"quota", quota()}})};
    }
    if (path == "/kovra/ai-quota/refund") {
      if (used_ > 0) --used_;
      return {200, dump({{"ok", true}, {"quota", quota()}})};
    }
    return {200, dump({{"ok", true},
                       {"analysis", "## 结论\n近期回撤主要来自 XAUUSD 的逆势加仓。"},
                       {"answer", "主要来自 XAUUSD。"}})};
  }

  FakeHttpsServer server_{{kTestApiHost}};
  std::mutex mu_;
  std::condition_variable cv_;
  std::map<std::string, std::deque<Reply>> scripted_;
  std::vector<Request> requests_;
  std::vector<std::string> issued_, valid_;
  bool hold_ = false;
  int waiting_ = 0;
  std::uint64_t serial_ = 0;
  std::uint32_t limit_ = 20, used_ = 0;
};

}  // namespace kovra::testing
