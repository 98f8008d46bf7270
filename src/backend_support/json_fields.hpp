// Reading the fields of a release manifest or receipt from JSON: required and optional texts,
// unsigned sizes and booleans, each under its key or one alias (never both), with the error
// texts the callers quote.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kovra::sidecar {

// Reads typed fields out of one JSON object and leaves a message in a shared error string when a
// value does not fit. The field readers look a key up through find, test its JSON type without
// converting, and return false to make the caller stop. True can also mean that an optional field
// was absent: the output then keeps its earlier value, except in flag, which writes false. Success
// does not clear the error string, so it is meaningful only after a false.
inline const char* json_type_name(const nlohmann::json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "boolean";
  if (v.is_number_float()) return "floating point";
  if (v.is_number_unsigned()) return "integer";
  if (v.is_number_integer()) return "integer";
  if (v.is_string()) return "string";
  if (v.is_array()) return "sequence";
  return "map";
}

// Both members are references, so the object and the error string must outlive the reader. On a
// JSON value that is not an object, every lookup comes back empty.
struct FieldReader {
  const nlohmann::json& obj;
  std::string& error;

  // The value under `key` or its alternative; nullptr when neither, and an error when both.
  const nlohmann::json* find(const char* key, const char* alt, bool& failed) {
    auto a = obj.find(key);
    // Without an alias this is the end iterator, so the duplicate test below cannot succeed.
    auto b = alt ? obj.find(alt) : obj.end();
    // Presence counts, not content: a null under one name and a text under the other is still a
    // duplicate.
    if (a != obj.end() && b != obj.end()) {
      error = std::string("duplicate field `") + key + "`";
      failed = true;
      return nullptr;
    }
    if (a != obj.end()) return &*a;
    if (b != obj.end()) return &*b;
    return nullptr;
  }

  bool text_of(const nlohmann::json& v, const char* key, std::string& out) {
    if (!v.is_string()) {
      error = std::string("invalid type: ") + json_type_name(v) + ", expected a string for `" +
              key + "`";
      return false;
    }
    out = v.get<std::string>();
    return true;
  }

  bool opt_string(const char* key, const char* alt, std::optional<std::string>& out) {
    bool failed = false;
    const auto* v = find(key, alt, failed);
    if (failed) return false;
    // Null is treated as absence, so a default the caller put in out survives.
    if (v == nullptr || v->is_null()) return true;
    std::string text;
    if (!text_of(*v, key, text)) return false;
    out = std::move(text);
    return true;
  }

  bool string(const char* key, bool required, std::string& out) {
    bool failed = false;
    const auto* v = find(key, nullptr, failed);
    if (failed) return false;
    // Only a missing key is absence here. A null goes on to text_of and fails as an invalid type,
    // even when the field is not required.
    if (v == nullptr) {
      if (required) error = std::string("missing field `") + key + "`";
      return !required;
    }
    return text_of(*v, key, out);
  }

  bool opt_u64(const char* key, const char* alt, std::optional<std::uint64_t>& out) {
    bool failed = false;
    const auto* v = find(key, alt, failed);
    if (failed) return false;
    if (v == nullptr || v->is_null()) return true;
    // The parser stores non-negative integers as unsigned, so a parsed 5 passes while -5 and 5.0
    // are refused.
    if (v->is_number_unsigned()) {
      out = v->get<std::uint64_t>();
      return true;
    }
    error = std::string("invalid type: ") + json_type_name(*v) + ", expected u64 for `" + key + "`";
    return false;
  }

  // A required unsigned number.
  bool u64(const char* key, std::uint64_t& out) {
    std::optional<std::uint64_t> v;
    if (!opt_u64(key, nullptr, v)) return false;
    // opt_u64 accepts both an absent key and a null, so either one is reported as missing here.
    if (!v) {
      error = std::string("missing field `") + key + "`";
      return false;
    }
    out = *v;
    return true;
  }

  // A required signed integer.
  bool integer(const char* key, std::int64_t& out) {
    bool failed = false;
    const auto* v = find(key, nullptr, failed);
    if (failed) return false;
    if (v == nullptr) {
      error = std::string("missing field `") + key + "`";
      return false;
    }
    if (v->is_number_integer()) {
      // is_number_integer is also true for unsigned values, so the range is tested before
      // converting: 9223372036854775808 is one above INT64_MAX and would come out negative.
      if (v->is_number_unsigned() &&
          v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        error = std::string("invalid value: integer out of range for `") + key + "`";
        return false;
      }
      out = v->get<std::int64_t>();
      return true;
    }
    error = std::string("invalid type: ") + json_type_name(*v) + ", expected i64 for `" + key + "`";
    return false;
  }

  // A boolean that reads as false when absent or null.
  bool flag(const char* key, bool& out) {
    bool failed = false;
    const auto* v = find(key, nullptr, failed);
    if (failed) return false;
    // Written before the type check, so out is false after a type error as well.
    out = false;
    if (v == nullptr || v->is_null()) return true;
    if (!v->is_boolean()) {
      error = std::string("invalid type: ") + json_type_name(*v) + ", expected a boolean for `" +
              key + "`";
      return false;
    }
    out = v->get<bool>();
    return true;
  }
};

}  // namespace kovra::sidecar
