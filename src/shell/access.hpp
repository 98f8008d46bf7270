// Who may reach the loopback server: the per-start secret, its one-time code and the Host and
// Origin rules, kept apart so that every route checks them on a request's head the same way.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace kovra::shell {

inline constexpr std::string_view kSessionCookie = "kovra_session";
inline constexpr std::string_view kCodeParameter = "kovra_code";

// The per-start secret and its one-time code: only a page that exchanged the code holds the
// cookie, and only requests addressed to our own host and origin are served.
class AccessGuard {
 public:
  AccessGuard(int port, std::string secret, std::string code);
  // A guard with a fresh random secret and code.
  static AccessGuard random(int port);

  int port() const { return port_; }
  const std::string& code() const { return code_; }

  // "127.0.0.1:<port>" or "localhost:<port>".
  bool host_ok(std::string_view host) const;
  // Absent, or "http://127.0.0.1:<port>" / "http://localhost:<port>".
  bool origin_ok(const std::optional<std::string>& origin) const;
  // The Cookie header carries kovra_session=<secret>.
  bool cookie_ok(std::string_view cookie_header) const;
  // True exactly once, for the right code.
  bool exchange_code(std::string_view code);
  // The Set-Cookie value handed out by the exchange.
  std::string session_cookie() const;

 private:
  int port_;
  std::string secret_;
  std::string code_;
  std::atomic<bool> code_used_{false};
};

// Equal texts, compared in time independent of where they differ.
bool constant_time_equal(std::string_view a, std::string_view b);
// Lower-case hexadecimal text of `bytes` random bytes from the system's source.
std::string random_hex(std::size_t bytes);

}  // namespace kovra::shell
