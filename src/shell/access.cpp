// Who may reach the loopback server: the per-start secret, its one-time code and the Host and
// Origin rules, kept apart so that every route checks them on a request's head the same way.
#include "shell/access.hpp"

#include <sys/random.h>

#include <vector>

namespace kovra::shell {

AccessGuard::AccessGuard(int port, std::string secret, std::string code)
    : port_(port), secret_(std::move(secret)), code_(std::move(code)) {}

AccessGuard AccessGuard::random(int port) {
  // 32 bytes give a secret of 64 hex digits, 16 a code of 32. The guard is built directly in the
  // caller's object, since its atomic member makes it neither copyable nor movable.
  return AccessGuard(port, random_hex(32), random_hex(16));
}

bool AccessGuard::host_ok(std::string_view host) const {
  const std::string p = ":" + std::to_string(port_);
  // An exact match with the port required: for port 17310, "localhost:17310" passes, while
  // "localhost" and "LOCALHOST:17310" do not.
  return host == "127.0.0.1" + p || host == "localhost" + p;
}

bool AccessGuard::origin_ok(const std::optional<std::string>& origin) const {
  // Browsers leave Origin out of many plain same-origin requests, so absence is no refusal. A
  // present "null" fails the comparison below.
  if (!origin) return true;
  const std::string p = ":" + std::to_string(port_);
  return *origin == "http://127.0.0.1" + p || *origin == "http://localhost" + p;
}

bool AccessGuard::cookie_ok(std::string_view header) const {
  // "a=1; kovra_session=…; b=2"
  std::size_t pos = 0;
  while (pos < header.size()) {
    auto end = header.find(';', pos);
    if (end == std::string_view::npos) end = header.size();
    std::string_view item = header.substr(pos, end - pos);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    const auto eq = item.find('=');
    // A cookie of our name with another value does not end the search; a later one may still
    // match.
    if (eq != std::string_view::npos && item.substr(0, eq) == kSessionCookie &&
        constant_time_equal(item.substr(eq + 1), secret_))
      return true;
    pos = end + 1;
  }
  return false;
}

bool AccessGuard::exchange_code(std::string_view code) {
  // Compared first, so a wrong code does not use up the right one. The atomic exchange then gives
  // false, the old value, to a single caller even when several arrive together.
  if (!constant_time_equal(code, code_)) return false;
  return !code_used_.exchange(true);
}

std::string AccessGuard::session_cookie() const {
  return std::string(kSessionCookie) + "=" + secret_ + "; HttpOnly; SameSite=Strict; Path=/";
}

bool constant_time_equal(std::string_view a, std::string_view b) {
  // The loop indexes both texts by the size of `a`, so the sizes must agree first.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  std::size_t got = 0;
  while (got < bytes) {
    // getrandom may return fewer bytes than asked or be interrupted; the loop fills on from `got`.
    const auto n = ::getrandom(buf.data() + got, bytes - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (const auto b : buf) {
    // High half first: byte 0xA7 becomes "a7".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace kovra::shell
