// The web account's records: the stored session, the user's profile, the renewal reply and the
// account-state view, with their strict reading rules (aliases, no duplicate members, exact
// types) and their writing order; and the session's time stamps.
#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/result.hpp"

namespace kovra::auth {

struct UserProfile {
  std::uint64_t id = 0;
  std::string username, email, nickname, avatar_url;
  std::vector<std::string> roles;
};

struct AuthCredentials {
  std::string jwt;
  std::string refresh_token;
  std::uint64_t user_id = 0;
  std::string device_id;
  std::optional<std::string> expires_at;
  std::optional<UserProfile> last_user;
};

// The tokens of a renewal or sign-in reply (members read by their alias lists).
struct TokenReply {
  std::string jwt;
  std::string refresh_token;
  std::uint64_t expires_in = 0;
  std::optional<UserProfile> user;  // sign-in replies only
};

// Signed in: the access token is not blank.
bool signed_in(const AuthCredentials& c);
bool is_blank(std::string_view text);

nlohmann::ordered_json profile_json(const UserProfile& p);
nlohmann::ordered_json credentials_json(const AuthCredentials& c);
// The account-state view {authenticated, user, expiresAt, deviceId, message, notices}: the
// data-protection repairs not told yet go first in its message and, by code for the page to
// word, in `notices` [{code, detail}].
nlohmann::ordered_json state_view(const AuthCredentials& c,
                                  std::optional<std::string> message = std::nullopt);

// JSON text with duplicate object members refused, at any depth, and a text that begins with a
// byte-order mark refused; the error is the reader's text.
Expected<nlohmann::json, std::string> parse_strict(std::string_view text);

// Readers of already parsed values; the error names the member.
Expected<AuthCredentials, std::string> read_credentials(const nlohmann::json& v);
// A sign-in reply carries `user`; a renewal reply does not read it.
Expected<TokenReply, std::string> read_token_reply(const nlohmann::json& v, bool with_user);

// Microseconds: the whole range of years 0000 to 9999 fits.
using SessionTime = std::chrono::sys_time<std::chrono::microseconds>;
// RFC 3339 (date and time joined by T, t or a blank), else a plain YYYY-MM-DD at 23:59:59 UTC.
std::optional<SessionTime> parse_session_time(std::string_view text);
// RFC 3339 in UTC with "+00:00" and 0, 3 or 6 fraction digits as the value needs.
std::string format_session_time(SessionTime t);
// Now plus that many seconds; nothing for 0. Far futures stop at the last second of year 9999.
std::optional<std::string> expires_at_from_now(std::uint64_t seconds);

}  // namespace kovra::auth
