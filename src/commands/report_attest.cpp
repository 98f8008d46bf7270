// Report attestation: the page's payload, stamped with the application's and (when the engine is
// ready) the engine's version, posted to the maker's web API; its six-member record comes back.
#include <array>
#include <chrono>
#include <map>
#include <utility>

#include "app/app_state.hpp"
#include "commands/command_bodies.hpp"
#include "component_update/component_paths.hpp"
#include "engine_link/engine_call.hpp"
#include "kovra/json_depth.hpp"
#include "net/http_client.hpp"
#include "net/service_settings.hpp"

namespace kovra::commands {
namespace {

using nlohmann::json;

// 1,048,576 bytes, tested before a chunk is added, so the collected reply cannot grow past it.
constexpr std::size_t kMaxReplyBytes = 1u << 20;

// Standard reason phrases (RFC 9110 and the registered extensions).
std::string_view reason_phrase(long status) {
  // The table is static and its texts are literals, so the returned view outlives the call.
  static constexpr std::pair<long, std::string_view> kPhrases[] = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {102, "Processing"},
      {103, "Early Hints"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "Non Authoritative Information"},
      {204, "No Content"},
      {205, "Reset Content"},
      {206, "Partial Content"},
      {207, "Multi-Status"},
      {208, "Already Reported"},
      {226, "IM Used"},
      {300, "Multiple Choices"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {305, "Use Proxy"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {402, "Payment Required"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "Length Required"},
      {412, "Precondition Failed"},
      {413, "Payload Too Large"},
      {414, "URI Too Long"},
      {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"},
      {418, "I'm a teapot"},
      {421, "Misdirected Request"},
      {422, "Unprocessable Entity"},
      {423, "Locked"},
      {424, "Failed Dependency"},
      {426, "Upgrade Required"},
      {428, "Precondition Required"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"},
      {508, "Loop Detected"},
      {510, "Not Extended"},
      {511, "Network Authentication Required"},
  };
  // A linear search is enough, as it runs for failed requests. 503 gives "Service Unavailable"; a
  // code not listed, such as 520, falls through to the fixed text below.
  for (const auto& [code, text] : kPhrases)
    if (code == status) return text;
  return "<unknown status code>";
}

// Collects a small reply; a reply head outside 2xx stops the transfer (its body is not read).
struct ReplySink : net::BodySink {
  // Stays 0 until a head arrives, and 0 lies outside the 2xx range the caller tests.
  long status = 0;
  std::string bytes;
  // Records that the sink itself ended the transfer, so the caller can tell an oversized reply
  // from a transport fault.
  bool too_large = false;
  bool on_head(const net::HttpResponseHead& head) override {
    // Stored before the range test, because the caller reports the code of a refused reply.
    status = head.status;
    return status >= 200 && status <= 299;
  }
  bool on_chunk(std::span<const std::byte> chunk) override {
    // Counts the new chunk before storing it. With 600,000 bytes held, a chunk of 500,000 would
    // make 1,100,000 and is refused whole; a total of exactly 1,048,576 still passes.
    if (bytes.size() + chunk.size() > kMaxReplyBytes) {
      too_large = true;
      return false;
    }
    bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return true;
  }
};

// Also true for an empty string, where the search finds nothing either.
bool has_blank_only(const std::string& s) {
  return s.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// The engine's version text, when the engine is ready and answers with one.
std::optional<std::string> engine_version(const AppState& state) {
  // The null test must come first, since the state is read through the pointer.
  if (!state.sidecar ||
      sidecar::read_sidecar_state(*state.sidecar) != sidecar::SidecarStatus::Ready)
    return std::nullopt;
  auto r = sidecar::call_engine(state, "system.version", nullptr);
  // A failed call and an answer of the wrong shape both end as "no version", so the attestation
  // goes on without it.
  if (!r || !r->is_object()) return std::nullopt;
  auto it = r->find("version");
  if (it == r->end() || !it->is_string()) return std::nullopt;
  const std::string text = it->get<std::string>();
  // Blank text counts as no version; other text is returned as received, with surrounding blanks
  // kept.
  if (has_blank_only(text)) return std::nullopt;
  return text;
}

// Reads the service's record: the six members, each once, of their exact types.
Result<nlohmann::ordered_json> parse_record(const std::string& body) {
  constexpr std::array<const char*, 5> kTexts = {"code", "verifyUrl", "payloadHash", "signature",
                                                 "signedAt"};
  std::map<std::string, int> seen;
  // The parsed object holds one value per name, so repeated members can be noticed only while
  // parsing. Depth 1 limits the count to keys of the outermost object: {"ok":true,"ok":false}
  // counts "ok" twice, while an "ok" inside a nested object is not counted. Returning true keeps
  // every value.
  json::parser_callback_t count_keys = [&](int depth, json::parse_event_t event, json& parsed) {
    if (depth == 1 && event == json::parse_event_t::key) ++seen[parsed.get<std::string>()];
    return true;
  };
  auto read = compute::parse_bounded_json(body, count_keys);
  if (!read) return AppError::internal("报告验真响应无效: " + read.error().message);
  json v = std::move(*read);
  const auto invalid = [](const std::string& why) {
    return AppError::internal("报告验真响应无效: " + why);
  };
  // Must precede the member lookups below, which need an object.
  if (!v.is_object()) return invalid("the reply is not an object");
  for (const char* key : {"ok", "code", "verifyUrl", "payloadHash", "signature", "signedAt"}) {
    // Looking up a name that was not counted creates it with 0, so a missing member needs no
    // separate search. Names outside the six are not checked here and are not copied to the
    // result.
    if (seen[key] == 0) return invalid(std::string("missing field `") + key + "`");
    if (seen[key] > 1) return invalid(std::string("duplicate field `") + key + "`");
  }
  if (!v["ok"].is_boolean()) return invalid("`ok` is not a boolean");
  // Built member by member in a fixed order: "ok", then the order of kTexts. An "ok" of false is
  // still a valid record and is passed on as such.
  nlohmann::ordered_json out;
  out["ok"] = v["ok"].get<bool>();
  for (const char* key : kTexts) {
    if (!v[key].is_string()) return invalid(std::string("`") + key + "` is not a string");
    out[key] = v[key].get<std::string>();
  }
  return out;
}

}  // namespace

// Completes the payload, posts it, then sorts the outcome: no reply head or a status outside 2xx
// reads as the service being unavailable, while a fault after a good head reads as an invalid
// reply. Only a whole 2xx body reaches parse_record.
Result<CommandValue> kovra_report_attest(const CommandContext& ctx) {
  // The shell has taken the payload as a record: always an object.
  json payload = ctx.args.json(0);
  // A version the page already supplied is kept; the stamp only fills a missing key.
  if (!payload.contains("appVersion")) payload["appVersion"] = std::string(sidecar::kAppVersion);
  if (!payload.contains("sidecarVersion")) {
    // Without an engine version the key is left out rather than set to null.
    if (auto v = engine_version(*ctx.state)) payload["sidecarVersion"] = *v;
  }

  net::HttpClientOptions o;
  o.user_agent = "Kovra/" + std::string(sidecar::kAppVersion);
  o.connect_timeout = std::chrono::seconds(5);
  o.total_timeout = std::chrono::seconds(12);
  o.follow_redirects = true;
  net::HttpClient client(net::with_service_transport(std::move(o)));

  net::HttpRequest req;
  req.method = "POST";
  req.url = net::service_settings().web_api_base + "/kovra/report-attest";
  req.headers = {{"Content-Type", "application/json"}};
  req.body = payload.dump();
  req.timeout = std::chrono::seconds(12);
  ReplySink sink;
  const auto out = client.stream(req, sink);
  if (!out.head) {
    return AppError::internal("报告验真暂时不可用: " +
                              (out.error ? out.error->message : std::string("no reply")));
  }
  // Tested ahead of the transfer error, because the sink stops the transfer on such a head and the
  // HTTP code says more than the stop. A 503 ends as "HTTP 503 Service Unavailable".
  if (sink.status < 200 || sink.status > 299) {
    return AppError::internal("报告验真暂时不可用: HTTP " + std::to_string(sink.status) + " " +
                              std::string(reason_phrase(sink.status)));
  }
  // Also ahead of the transfer error, so a stop made by the sink is reported by its real cause.
  if (sink.too_large) return AppError::internal("报告验真响应无效: the reply is too large");
  // A transfer that broke off after a 2xx head may have left part of the body, which must not be
  // parsed as a record.
  if (out.error) return AppError::internal("报告验真响应无效: " + out.error->message);
  return command_value(parse_record(sink.bytes));
}

}  // namespace kovra::commands
