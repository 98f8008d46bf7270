// Turning a call's HTTP body into the typed arguments a command row declares, with the failure
// texts the page expects.
#include "app/arg_decode.hpp"

#include <limits>

#include "kovra/json_depth.hpp"

namespace kovra {
namespace {

using Decoded = std::variant<nlohmann::json, std::string>;

// Scalars are quoted with their value, while arrays and objects are named by kind alone, so a
// large argument is not echoed in the error. For strings, `dump()` supplies the quotes and
// escapes.
std::string unexpected(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + v.dump() + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + v.dump() + "`";
    case nlohmann::json::value_t::string:
      return "string " + v.dump();
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return "bytes";
  }
}

std::string record_text(const RecordSpec& r) { return "struct " + std::string(r.name); }

// A record with one field reads "struct LogPayload with 1 element"; any other count, zero
// included, takes the plural.
std::string record_length_text(const RecordSpec& r) {
  const auto n = r.fields.size();
  return record_text(r) + " with " + std::to_string(n) + (n == 1 ? " element" : " elements");
}

std::string expected(ArgType t, const RecordSpec* record) {
  switch (t) {
    case ArgType::Text:
      return "a string";
    case ArgType::Number:
      return "f64";
    case ArgType::Int32:
      return "i32";
    case ArgType::Int64:
      return "i64";
    case ArgType::UInt32:
      return "u32";
    case ArgType::UInt64:
      return "u64";
    case ArgType::Bool:
      return "a boolean";
    case ArgType::Json:
      return "any valid JSON value";
    case ArgType::TextList:
    case ArgType::NumberList:
    case ArgType::Int64List:
    case ArgType::JsonList:
      return "a sequence";
    case ArgType::Record:
      return record ? record_text(*record) : "a record";
  }
  // The switch names every ArgType and has no default, so only a value outside the enumeration
  // gets here.
  return "a value";
}

std::string invalid_type(const nlohmann::json& v, ArgType t, const RecordSpec* record) {
  return "invalid type: " + unexpected(v) + ", expected " + expected(t, record);
}

// The JSON library tells integers from floats by how they were written, so 3.0 is refused even
// though it is whole. Parsed non-negative integers are stored unsigned and negative ones signed,
// so the range checks look at the storage before converting.
Decoded decode_integer(const nlohmann::json& v, ArgType t) {
  if (!v.is_number_integer()) return invalid_type(v, t, nullptr);
  const bool is_unsigned = v.is_number_unsigned();
  auto out_of_range = [&] {
    return "invalid value: integer `" + v.dump() + "`, expected " + expected(t, nullptr);
  };
  if (t == ArgType::UInt32 || t == ArgType::UInt64) {
    // The sign is tested before the unsigned read, which would otherwise turn -1 into
    // 18446744073709551615 and let it pass as a UInt64.
    if (!is_unsigned && v.get<std::int64_t>() < 0) return out_of_range();
    const auto u = v.get<std::uint64_t>();
    // 4294967295 is the last UInt32 accepted. UInt64 needs no upper check, since the library
    // stores no larger integer.
    if (t == ArgType::UInt32 && u > std::numeric_limits<std::uint32_t>::max())
      return out_of_range();
    return nlohmann::json(u);
  }
  // 9223372036854775808 fits only unsigned storage. Read as signed first, it would become negative
  // and pass for an Int64.
  if (is_unsigned &&
      v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return out_of_range();
  const auto i = v.get<std::int64_t>();
  if (t == ArgType::Int32 && (i < std::numeric_limits<std::int32_t>::min() ||
                              i > std::numeric_limits<std::int32_t>::max()))
    return out_of_range();
  return nlohmann::json(i);
}

// JsonList takes the default, so its elements are handed on unchanged.
ArgType element_type(ArgType list) {
  switch (list) {
    case ArgType::TextList:
      return ArgType::Text;
    case ArgType::NumberList:
      return ArgType::Number;
    case ArgType::Int64List:
      return ArgType::Int64;
    default:
      return ArgType::Json;
  }
}

// Both accepted forms become one object keyed by field name, so command bodies need not know which
// was sent. Undeclared members are dropped, optional fields that are absent or null are left out,
// and the first failing field in declaration order ends the decoding.
Decoded decode_record(const nlohmann::json& v, const RecordSpec& r) {
  // A whole record never consults its field list, and an array is refused here even when
  // `array_form` is set.
  if (r.whole) {
    if (v.is_object()) return v;
    return invalid_type(v, ArgType::Record, &r);
  }
  nlohmann::json out = nlohmann::json::object();
  if (v.is_object()) {
    for (const auto& f : r.fields) {
      auto it = v.find(std::string(f.key));
      if (it == v.end()) {
        if (f.required) return "missing field `" + std::string(f.key) + "`";
        continue;
      }
      // Null counts as absent only for an optional field. A required one goes on to its type, so
      // Text fails with "invalid type: null, expected a string" while Json accepts it.
      if (it->is_null() && !f.required) continue;
      auto d = decode_value(*it, f.type, nullptr);
      if (auto* err = std::get_if<std::string>(&d)) return *err;
      out[std::string(f.key)] = std::move(std::get<nlohmann::json>(d));
    }
    return out;
  }
  if (v.is_array() && r.array_form) {
    const std::size_t n = v.size();
    if (n > r.fields.size())
      return "invalid length " + std::to_string(n) + ", expected fewer elements in array";
    // The loop runs over the fields, not the items, so that a short array is checked for missing
    // required values. With three fields, the last optional, two items pass, but one item gives
    // "invalid length 1, expected struct LogPayload with 3 elements".
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
      const auto& f = r.fields[i];
      if (i >= n) {
        if (f.required)
          return "invalid length " + std::to_string(n) + ", expected " + record_length_text(r);
        continue;
      }
      const auto& item = v[i];
      if (item.is_null() && !f.required) continue;
      auto d = decode_value(item, f.type, nullptr);
      if (auto* err = std::get_if<std::string>(&d)) return *err;
      out[std::string(f.key)] = std::move(std::get<nlohmann::json>(d));
    }
    return out;
  }
  return invalid_type(v, ArgType::Record, &r);
}

}  // namespace

// Folds the too-deep refusal of `parse` into a raw body, so the caller loses that text and
// `decode_args` reports raw bytes instead.
CallBody CallBody::from_http(const std::string& body) {
  auto parsed = parse(body);
  if (auto* b = std::get_if<CallBody>(&parsed)) return std::move(*b);
  return CallBody{std::nullopt, true};
}

std::variant<CallBody, std::string> CallBody::parse(std::string_view body) {
  // Neither JSON nor raw: optional arguments then decode as null, and required ones are reported
  // as missing.
  if (body.empty()) return CallBody{};
  auto parsed = compute::parse_bounded_json(body, nullptr, kMaxBodyDepth);
  if (!parsed && parsed.error().too_deep)
    return "the argument body nests deeper than " + std::to_string(kMaxBodyDepth) + " levels";
  // Not JSON text: raw bytes, which the command's own arguments then refuse one by one.
  if (!parsed) return CallBody{std::nullopt, true};
  return CallBody{std::move(*parsed), false};
}

Decoded decode_value(const nlohmann::json& v, ArgType type, const RecordSpec* record) {
  switch (type) {
    case ArgType::Text:
      if (!v.is_string()) return invalid_type(v, type, nullptr);
      return v;
    case ArgType::Number:
      if (!v.is_number()) return invalid_type(v, type, nullptr);
      // Integers are stored as floating point from here on, so 3 becomes 3.0 and magnitudes above
      // 2^53 may be rounded.
      return nlohmann::json(v.get<double>());
    case ArgType::Int32:
    case ArgType::Int64:
    case ArgType::UInt32:
    case ArgType::UInt64:
      return decode_integer(v, type);
    case ArgType::Bool:
      if (!v.is_boolean()) return invalid_type(v, type, nullptr);
      return v;
    case ArgType::Json:
      return v;
    case ArgType::TextList:
    case ArgType::NumberList:
    case ArgType::Int64List:
    case ArgType::JsonList: {
      if (!v.is_array()) return invalid_type(v, type, nullptr);
      nlohmann::json out = nlohmann::json::array();
      for (const auto& item : v) {
        // One bad element refuses the whole list, with a text that names the element's value but
        // not its position.
        auto d = decode_value(item, element_type(type), nullptr);
        if (auto* err = std::get_if<std::string>(&d)) return *err;
        out.push_back(std::move(std::get<nlohmann::json>(d)));
      }
      return out;
    }
    case ArgType::Record:
      // Record fields are decoded with a null description, so a field that is itself of type
      // Record ends here.
      if (record == nullptr) return std::string("record without a description");
      return decode_record(v, *record);
  }
  return invalid_type(v, type, record);
}

// Each parameter adds exactly one value, which keeps index i of the CommandArgs equal to
// `row.params[i]`. Body keys that no parameter declares are ignored.
std::variant<CommandArgs, std::string> decode_args(const CommandRow& row, const CallBody& body) {
  std::vector<nlohmann::json> values;
  values.reserve(row.params.size());
  const std::string command(row.name);
  for (const auto& p : row.params) {
    const std::string key(p.key);
    auto invalid = [&](const std::string& why) {
      return "invalid args `" + key + "` for command `" + command + "`: " + why;
    };
    // Tested inside the loop, so raw bytes fail even an optional parameter, while a command
    // without parameters accepts them.
    if (body.raw) return invalid("the argument body is raw bytes, not a JSON object");
    const nlohmann::json* value = nullptr;
    // JSON that is not an object, such as `[1]`, has no keys to find, so it counts as supplying no
    // arguments.
    if (body.json && body.json->is_object()) {
      auto it = body.json->find(key);
      if (it != body.json->end()) value = &*it;
    }
    // The null placeholder holds the position of the skipped argument. A required argument sent as
    // null is not caught here; its type decides.
    if (p.kind == ArgKind::Optional && (value == nullptr || value->is_null())) {
      values.emplace_back(nullptr);
      continue;
    }
    if (value == nullptr) return invalid("command " + command + " missing required key " + key);
    auto d = decode_value(*value, p.type, p.record);
    if (auto* err = std::get_if<std::string>(&d)) return invalid(*err);
    values.push_back(std::move(std::get<nlohmann::json>(d)));
  }
  return CommandArgs(std::move(values));
}

}  // namespace kovra
