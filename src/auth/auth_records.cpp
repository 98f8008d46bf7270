// The web account's records.
#include "auth/auth_records.hpp"

#include <cstdio>
#include <set>

#include "backend_support/json_fields.hpp"
#include "backend_support/text_util.hpp"
#include "kovra/json_depth.hpp"
#include "platform/protected_storage.hpp"

namespace kovra::auth {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Err = std::string;

bool is_text(const json& v) { return v.is_string(); }

// The message carries the type name and the member's key but not the value, so a token of the
// wrong type does not end up in error text.
std::string type_error(const json& v, const char* key, const char* expected) {
  return std::string("invalid type: ") + sidecar::json_type_name(v) + ", expected " + expected +
         " for `" + key + "`";
}

// The one value under any of `names`; nullptr when absent, an error when two are present.
const json* member(const json& obj, std::initializer_list<const char*> names, Err& error) {
  // A null result means either "absent" or "two present", so callers must look at `error` before
  // they take null as absent. `error` has to be empty on entry, because nothing here clears it.
  const json* found = nullptr;
  for (const char* n : names) {
    auto it = obj.find(n);
    if (it == obj.end()) continue;
    // Aliases exclude each other: `jwt` beside `token` is refused rather than one silently
    // winning. The message names the first alias of the list, so `token` beside `accessToken` is
    // also reported as `jwt`.
    if (found != nullptr) {
      error = std::string("duplicate field `") + *names.begin() + "`";
      return nullptr;
    }
    // Points into `obj`, so it is good only while `obj` lives unchanged.
    found = &*it;
  }
  return found;
}

// An absent member is a success that leaves `out` at its default. A null is not a string and
// fails, which is why members that may be null go through `member` directly instead.
bool read_text(const json& obj, std::initializer_list<const char*> names, std::string& out,
               Err& error) {
  const json* v = member(obj, names, error);
  if (!error.empty()) return false;
  if (v == nullptr) return true;
  if (!is_text(*v)) {
    error = type_error(*v, *names.begin(), "a string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool read_u64(const json& obj, std::initializer_list<const char*> names, std::uint64_t& out,
              Err& error) {
  const json* v = member(obj, names, error);
  if (!error.empty()) return false;
  if (v == nullptr) return true;
  // The JSON reader stores whole numbers from 0 up as unsigned, so -1, 1.0 and "5" are all refused
  // here instead of being converted.
  if (!v->is_number_unsigned()) {
    error = type_error(*v, *names.begin(), "u64");
    return false;
  }
  out = v->get<std::uint64_t>();
  return true;
}

// The sense is the reverse of the read functions: true means failure, with `error` filled.
bool not_object(const json& v, Err& error) {
  if (v.is_object()) return false;
  error = std::string("invalid type: ") + sidecar::json_type_name(v) + ", expected a map";
  return true;
}

bool read_profile(const json& v, UserProfile& p, Err& error) {
  if (not_object(v, error)) return false;
  // The chain stops at the first member that fails, so `error` describes that one. `p` may then be
  // partly filled, and callers drop it.
  if (!read_u64(v, {"id"}, p.id, error) || !read_text(v, {"username"}, p.username, error) ||
      !read_text(v, {"email"}, p.email, error) || !read_text(v, {"nickname"}, p.nickname, error) ||
      !read_text(v, {"avatarUrl"}, p.avatar_url, error))
    return false;
  const json* roles = member(v, {"roles"}, error);
  if (!error.empty()) return false;
  // Absent roles leave the list empty, while a null falls through to the array check and is an
  // error.
  if (roles == nullptr) return true;
  if (!roles->is_array()) {
    error = type_error(*roles, "roles", "a sequence");
    return false;
  }
  for (const auto& r : *roles) {
    if (!r.is_string()) {
      error = type_error(r, "roles", "a string");
      return false;
    }
    p.roles.push_back(r.get<std::string>());
  }
  return true;
}

// A member that may be null or absent (nothing), else a profile.
bool read_opt_profile(const json& obj, std::optional<UserProfile>& out, Err& error) {
  const json* v = member(obj, {"lastUser"}, error);
  if (!error.empty()) return false;
  if (v == nullptr || v->is_null()) return true;
  // Read into a local first, so `out` stays untouched when the profile is wrong.
  UserProfile p;
  if (!read_profile(*v, p, error)) return false;
  out = std::move(p);
  return true;
}

void two(std::string& out, int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  out += buf;
}

// Reads `count` digits at `i`.
bool digits(std::string_view s, std::size_t& i, int count, int& out) {
  // No sign or blank is accepted, only ASCII digits. On failure `i` rests on the offending
  // character, so the caller has to give up rather than go on reading.
  out = 0;
  for (int k = 0; k < count; ++k, ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// Checks the calendar too: 2024-02-29 passes, while 2023-02-29 and month 13 do not.
bool valid_date(int y, int m, int d) {
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m),
                                        std::chrono::day(d)};
  return ymd.ok();
}

// Expects a date that `valid_date` accepted or a known constant, since a month such as 13 has no
// meaningful day count.
std::chrono::sys_days to_days(int y, int m, int d) {
  return std::chrono::sys_days{std::chrono::year_month_day{
      std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)}};
}

}  // namespace

bool is_blank(std::string_view text) { return sidecar::trim_ws(text).empty(); }
// Looks at the access token alone. An expired session still counts as signed in, and whether it
// needs renewal is decided separately.
bool signed_in(const AuthCredentials& c) { return !is_blank(c.jwt); }

// The ordered object keeps insertion order, so the order of these assignments is the order
// written. The keys must match those `read_profile` looks for.
ordered_json profile_json(const UserProfile& p) {
  ordered_json o;
  o["id"] = p.id;
  o["username"] = p.username;
  o["email"] = p.email;
  o["nickname"] = p.nickname;
  o["avatarUrl"] = p.avatar_url;
  o["roles"] = p.roles;
  return o;
}

// This is the record that gets sealed into the session file and read back by `read_credentials`. A
// key renamed here would be ignored on the next load, and its value lost without an error. The
// nulls for `expiresAt` and `lastUser` are accepted by that reader.
ordered_json credentials_json(const AuthCredentials& c) {
  ordered_json o;
  o["jwt"] = c.jwt;
  o["refreshToken"] = c.refresh_token;
  o["userId"] = c.user_id;
  o["deviceId"] = c.device_id;
  o["expiresAt"] = c.expires_at ? ordered_json(*c.expires_at) : ordered_json(nullptr);
  o["lastUser"] = c.last_user ? profile_json(*c.last_user) : ordered_json(nullptr);
  return o;
}

ordered_json state_view(const AuthCredentials& c, std::optional<std::string> message) {
  // A repair of the data protection (a damaged key replaced, which signed the user out) is told
  // once, in the next view, before the view's own message.
  ordered_json notices = ordered_json::array();
  std::string told;
  for (auto& n : platform::take_protection_notices()) {
    told += n.text + "\n";
    notices.push_back(ordered_json{{"code", std::move(n.code)}, {"detail", std::move(n.detail)}});
  }
  // Each notice ends with a line break. Notices A and B before message M give "A\nB\nM"; without a
  // message the last break is cut, giving "A\nB".
  if (!told.empty()) message = message ? told + *message : told.substr(0, told.size() - 1);
  ordered_json o;
  // The view says whether a token exists but holds neither the access token nor the refresh token.
  o["authenticated"] = signed_in(c);
  o["user"] = c.last_user ? profile_json(*c.last_user) : ordered_json(nullptr);
  o["expiresAt"] = c.expires_at ? ordered_json(*c.expires_at) : ordered_json(nullptr);
  o["deviceId"] = c.device_id;
  o["message"] = message ? ordered_json(*message) : ordered_json(nullptr);
  o["notices"] = std::move(notices);
  return o;
}

Expected<json, std::string> parse_strict(std::string_view text) {
  // The reader would skip a leading byte-order mark; a JSON text begins with its value.
  if (text.starts_with("\xEF\xBB\xBF")) return std::string("byte-order mark before the value");
  // One set of keys per object still open, innermost last. Thus {"a":{"a":1}} passes, because the
  // two keys belong to different objects, while {"a":1,"a":2} is refused.
  std::vector<std::set<std::string>> open;
  std::string duplicate;
  json::parser_callback_t cb = [&](int, json::parse_event_t ev, json& parsed) {
    switch (ev) {
      case json::parse_event_t::object_start:
        open.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!open.empty()) open.pop_back();
        break;
      case json::parse_event_t::key:
        // A failed insert means the key was already seen in this object. This has to be caught
        // while parsing, since the finished object holds each key once. Only the first duplicate
        // is kept for the message.
        if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second &&
            duplicate.empty())
          duplicate = parsed.get<std::string>();
        break;
      default:
        break;
    }
    // Returning false would drop the value from the result; the callback only watches.
    return true;
  };
  auto v = compute::parse_bounded_json(text, cb);
  // A parse error is reported ahead of a duplicate found before it.
  if (!v) return std::move(v.error().message);
  if (!duplicate.empty()) return std::string("duplicate field `" + duplicate + "`");
  return std::move(*v);
}

// Every member is optional, so an empty object reads as an empty, signed-out session. Unknown
// members are ignored.
Expected<AuthCredentials, std::string> read_credentials(const json& v) {
  Err error;
  if (not_object(v, error)) return error;
  AuthCredentials c;
  if (!read_text(v, {"jwt", "token", "accessToken"}, c.jwt, error) ||
      !read_text(v, {"refreshToken", "refresh_token"}, c.refresh_token, error) ||
      !read_u64(v, {"userId"}, c.user_id, error) || !read_text(v, {"deviceId"}, c.device_id, error))
    return error;
  const json* exp = member(v, {"expiresAt"}, error);
  if (!error.empty()) return error;
  // Null and absent both mean no known expiry. The text is not checked as a time here; one that
  // cannot be read is handled by `session_needs_refresh`.
  if (exp != nullptr && !exp->is_null()) {
    if (!exp->is_string()) return type_error(*exp, "expiresAt", "a string");
    c.expires_at = exp->get<std::string>();
  }
  if (!read_opt_profile(v, c.last_user, error)) return error;
  return c;
}

// Missing tokens are no error and come back empty, with a lifetime of 0. The caller decides what
// that means; a renewal then keeps its old values.
Expected<TokenReply, std::string> read_token_reply(const json& v, bool with_user) {
  Err error;
  if (not_object(v, error)) return error;
  TokenReply r;
  if (!read_text(v, {"jwt", "token", "accessToken"}, r.jwt, error) ||
      !read_text(v, {"refreshToken", "refresh_token"}, r.refresh_token, error) ||
      !read_u64(v, {"expiresIn", "expires_in"}, r.expires_in, error))
    return error;
  if (with_user) {
    const json* u = member(v, {"user"}, error);
    if (!error.empty()) return error;
    UserProfile p;
    if (u != nullptr && !read_profile(*u, p, error)) return error;
    // Set whenever `with_user` is asked for: a reply without `user` yields a default profile with
    // id 0, not an empty optional. A null `user` is an error, unlike a null `lastUser`.
    r.user = std::move(p);
  }
  return r;
}

std::optional<SessionTime> parse_session_time(std::string_view raw) {
  using namespace std::chrono;
  const std::string_view s = sidecar::trim_ws(raw);
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  int y = 0, mo = 0, d = 0;
  // Each separator is tested for the end of the text before it is read, and the order of the chain
  // moves `i` along. The calendar check comes last, once all three numbers are known.
  if (!digits(s, i, 4, y) || i >= s.size() || s[i++] != '-' || !digits(s, i, 2, mo) ||
      i >= s.size() || s[i++] != '-' || !digits(s, i, 2, d) || !valid_date(y, mo, d))
    return std::nullopt;
  // A date alone lasts through its day: 2030-01-02 becomes 2030-01-02T23:59:59 UTC.
  if (i == s.size()) return SessionTime(to_days(y, mo, d) + hours(23) + minutes(59) + seconds(59));
  if (s[i] != 'T' && s[i] != 't' && s[i] != ' ') return std::nullopt;
  ++i;
  int h = 0, mi = 0, se = 0;
  if (!digits(s, i, 2, h) || i >= s.size() || s[i++] != ':' || !digits(s, i, 2, mi) ||
      i >= s.size() || s[i++] != ':' || !digits(s, i, 2, se) || h > 23 || mi > 59 || se > 60)
    return std::nullopt;
  std::int64_t micros = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    int count = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Digits past the sixth are cut off, not rounded: .1234567 gives 123456. They are still
      // counted and stepped over, so the zone after them is found.
      if (count < 6) micros = micros * 10 + (s[i] - '0');
      ++count;
      ++i;
    }
    if (count == 0) return std::nullopt;
    // Scales short fractions to microseconds: .5 is read as 5, then multiplied five times to
    // 500000.
    for (int k = count; k < 6; ++k) micros *= 10;
  }
  // A time of day without a zone is refused rather than guessed to be UTC.
  if (i >= s.size()) return std::nullopt;
  minutes offset{0};
  if (s[i] == 'Z' || s[i] == 'z') {
    ++i;
  } else if (s[i] == '+' || s[i] == '-') {
    const bool minus = s[i++] == '-';
    int oh = 0, om = 0;
    if (!digits(s, i, 2, oh) || i >= s.size() || s[i++] != ':' || !digits(s, i, 2, om) || oh > 23 ||
        om > 59)
      return std::nullopt;
    // The offset is subtracted below to reach UTC, so 12:00:00+02:00 becomes 10:00:00 and
    // 12:00:00-02:00 becomes 14:00:00.
    offset = hours(oh) + minutes(om);
    if (minus) offset = -offset;
  } else {
    return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  // A leap second reads as the second after it.
  return SessionTime(to_days(y, mo, d) + hours(h) + minutes(mi) + seconds(se) - offset) +
         microseconds(micros);
}

std::string format_session_time(SessionTime t) {
  using namespace std::chrono;
  // `floor` rounds towards the past, so times before 1970 still get the right day and a remainder
  // that is not negative.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const auto rest = t - day;
  const auto secs = floor<seconds>(rest);
  const std::int64_t micros = (rest - secs).count();
  const hh_mm_ss<seconds> hms{secs};
  std::string out;
  char year[8];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(ymd.year()));
  out += year;
  out += '-';
  two(out, static_cast<int>(static_cast<unsigned>(ymd.month())));
  out += '-';
  two(out, static_cast<int>(static_cast<unsigned>(ymd.day())));
  out += 'T';
  two(out, static_cast<int>(hms.hours().count()));
  out += ':';
  two(out, static_cast<int>(hms.minutes().count()));
  out += ':';
  two(out, static_cast<int>(hms.seconds().count()));
  // Whole milliseconds take three digits and anything finer six: 500000 is written .500, 42 is
  // written .000042, and 0 writes no fraction. The zero padding matters, since .42 would be
  // another time.
  if (micros != 0) {
    char frac[16];
    int width = 6;
    std::int64_t v = micros;
    if (v % 1000 == 0) {
      width = 3;
      v /= 1000;
    }
    std::snprintf(frac, sizeof frac, ".%0*lld", width, static_cast<long long>(v));
    out += frac;
  }
  out += "+00:00";
  return out;
}

std::optional<std::string> expires_at_from_now(std::uint64_t seconds) {
  using namespace std::chrono;
  // A reply that names no lifetime reads as 0, so it yields no expiry instead of one that has
  // already passed.
  if (seconds == 0) return std::nullopt;
  const auto now = time_point_cast<microseconds>(system_clock::now());
  const SessionTime last =
      SessionTime(to_days(9999, 12, 31) + hours(23) + minutes(59) + std::chrono::seconds(59));
  const auto room = duration_cast<std::chrono::seconds>(last - now).count();
  // Compared as unsigned before the cast below: a huge lifetime would turn negative as a signed
  // number. Values that reach the cast are smaller than `room`, so neither the cast nor the sum
  // overflows.
  if (room <= 0 || seconds >= static_cast<std::uint64_t>(room)) return format_session_time(last);
  return format_session_time(now + std::chrono::seconds(static_cast<std::int64_t>(seconds)));
}

}  // namespace kovra::auth
