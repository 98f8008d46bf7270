// The JSON-RPC records exchanged with the engine and their wire form: request lines with the token,
// responses, notifications, time-outs per method and the codes of this layer's own errors.
#include "engine_link/rpc_protocol.hpp"

#include <set>
#include <vector>

#include "kovra/json_depth.hpp"

namespace kovra::sidecar {

using nlohmann::json;

namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Parses a line and tells whether the record's own keys (the top level, and the members of
// "error") hold a key twice; deeper values are the peer's business.
struct Duplicates {
  // Keys seen twice, gathered during parsing because the finished JSON object holds one value per
  // key and can no longer show a repeat.
  std::set<std::string> top;
  std::set<std::string> in_error;
  // Looks at top-level repeats only; `in_error` has to be checked separately, as parse_response
  // does.
  bool any(std::initializer_list<const char*> keys) const {
    for (const char* k : keys)
      if (top.count(k)) return true;
    return false;
  }
};

std::optional<json> parse_record(std::string_view line, Duplicates& dups) {
  struct Frame {
    bool object = false;
    bool watched = false;
    std::set<std::string> keys;
    // The key whose value comes next, which lets a starting object know whether it is the value of
    // "error".
    std::string last_key;
  };
  std::vector<Frame> stack;
  auto cb = [&](int, json::parse_event_t ev, json& parsed) {
    switch (ev) {
      case json::parse_event_t::object_start: {
        Frame f;
        f.object = true;
        // The first object is the record itself. With {"error":{"code":"x"}} the inner object
        // starts at stack size 1 and is watched; in {"result":{"error":{}}} the innermost starts
        // at size 2 and is not.
        f.watched = stack.empty() ||
                    (stack.size() == 1 && stack.back().object && stack.back().last_key == "error");
        stack.push_back(std::move(f));
        break;
      }
      case json::parse_event_t::array_start:
        // Arrays need a frame too, so that an object inside "error":[{}] starts at size 2 and
        // isn't mistaken for the error object.
        stack.push_back(Frame{});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!stack.empty()) stack.pop_back();
        break;
      case json::parse_event_t::key:
        if (!stack.empty()) {
          auto& top = stack.back();
          top.last_key = parsed.get<std::string>();
          if (top.watched && !top.keys.insert(top.last_key).second)
            (stack.size() == 1 ? dups.top : dups.in_error).insert(top.last_key);
        }
        break;
      default:
        break;
    }
    // Returning false would drop the value from the result; the callback only observes.
    return true;
  };
  // The engine's lines are outside input too: one nesting deeper than the line bound it keeps
  // itself is refused before anything is built.
  auto v = compute::parse_bounded_json(line, cb, kMaxRequestNesting);
  if (!v || v->is_discarded()) return std::nullopt;
  return std::move(*v);
}

bool read_id(const json& o, std::uint64_t& id) {
  auto it = o.find("id");
  // Accepts 7 but refuses -7, 7.0, "7" and null, so an id can't be converted silently into that of
  // another request.
  if (it == o.end() || !it->is_number_unsigned()) return false;
  id = it->get<std::uint64_t>();
  return true;
}

}  // namespace

std::uint64_t rpc_timeout_secs(std::string_view m) {
  if (m == "system.ping") return 2;
  if (m == "system.version") return 5;
  if (m == "imports.run" || m == "imports.run_repaired_csv" || m == "imports.create_sample_data" ||
      m == "reports.render" || m == "reports_plus.render_custom" || m == "ea_library.cache_run" ||
      starts_with(m, "backup."))
    return 300;
  if (m == "tasks.run") return 120;
  // The dot belongs to each prefix: "ai.chat" gets 120 seconds, while "airport.list" falls through
  // to 30.
  for (std::string_view p :
       {"robustness.", "stress_scenarios.", "llm.", "ai.", "cluster.", "ps.", "public_profile."})
    if (starts_with(m, p)) return 120;
  return 30;
}

Result<json> request_params(json params, std::string_view token) {
  if (params.is_null()) params = json::object();
  if (!params.is_object()) return internal_error(std::string(kNonObjectParams));
  if (compute::json_nests_deeper_than(params, kMaxRequestNesting - 1))
    return AppError::invalid_params("request parameters nest more than " +
                                    std::to_string(kMaxRequestNesting - 1) + " levels deep");
  // Set after the depth check, which a string can't affect, and replaces any value the caller put
  // under this key.
  params[std::string(kTokenKey)] = std::string(token);
  return params;
}

Result<std::string> request_line(std::uint64_t id, std::string_view method, const json& params) {
  std::string line;
  line.reserve(128);
  try {
    // Assembled by hand to fix the key order, since a default nlohmann object would sort "id"
    // before "jsonrpc".
    line += "{\"jsonrpc\":\"2.0\",\"id\":";
    line += std::to_string(id);
    line += ",\"method\":";
    line += json(std::string(method)).dump();
    line += ",\"params\":";
    line += params.dump();
    // Compact dumps escape control characters, so this is the line's only raw newline and ends
    // exactly one request.
    line += "}\n";
  } catch (const json::exception& e) {
    // dump() throws on strings that aren't valid UTF-8.
    return json_error(e.what());
  }
  return line;
}

std::optional<RpcResponse> parse_response(std::string_view line) {
  Duplicates dups;
  auto v = parse_record(line, dups);
  if (!v || !v->is_object()) return std::nullopt;
  const json& o = *v;
  auto rpc = o.find("jsonrpc");
  if (rpc == o.end() || !rpc->is_string()) return std::nullopt;
  RpcResponse r;
  if (!read_id(o, r.id)) return std::nullopt;
  // A result wins over an error beside it, and a null result still counts. A repeated "result"
  // falls through to the error branch, while a repeated "jsonrpc" or "id" fails there as well.
  if (auto res = o.find("result"); res != o.end() && !dups.any({"jsonrpc", "id", "result"})) {
    r.outcome = *res;
    return r;
  }
  if (dups.any({"jsonrpc", "id", "error"}) || dups.in_error.count("code") ||
      dups.in_error.count("message") || dups.in_error.count("data"))
    return std::nullopt;
  auto err = o.find("error");
  if (err == o.end() || !err->is_object()) return std::nullopt;
  auto code = err->find("code");
  auto message = err->find("message");
  // Both must be strings; a numeric code makes the line no response at all.
  if (code == err->end() || !code->is_string() || message == err->end() || !message->is_string())
    return std::nullopt;
  RpcError e{code->get<std::string>(), message->get<std::string>(), std::nullopt};
  if (auto data = err->find("data"); data != err->end() && !data->is_null()) e.data = *data;
  r.outcome = std::move(e);
  return r;
}

std::optional<RpcEvent> parse_event(std::string_view line) {
  Duplicates dups;
  auto v = parse_record(line, dups);
  if (!v || !v->is_object() || dups.any({"jsonrpc", "method", "params"})) return std::nullopt;
  const json& o = *v;
  RpcEvent ev;
  // Unlike in a response, "jsonrpc" may be missing here and then stays empty, but a non-string
  // value is refused.
  if (auto rpc = o.find("jsonrpc"); rpc != o.end()) {
    if (!rpc->is_string()) return std::nullopt;
    ev.jsonrpc = rpc->get<std::string>();
  }
  auto method = o.find("method");
  if (method == o.end() || !method->is_string()) return std::nullopt;
  ev.method = method->get<std::string>();
  auto params = o.find("params");
  ev.params = params == o.end() ? json(nullptr) : *params;
  return ev;
}

std::string event_name_for(std::string_view method) {
  std::string out = "kovra-";
  // "tasks.progress" becomes "kovra-tasks-progress". Other characters pass unchanged, so the
  // reader still validates the name before emitting.
  for (char c : method) out.push_back(c == '.' ? '-' : c);
  return out;
}

}  // namespace kovra::sidecar
