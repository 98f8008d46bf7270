// The EA library's client of the maker's web API.
#include "commands/ea_library_client.hpp"

#include <curl/curl.h>

#include <memory>

#include "app/app_state.hpp"
#include "component_update/component_download.hpp"
#include "component_update/component_paths.hpp"
#include "engine_link/engine_call.hpp"
#include "kovra/error_code.hpp"
#include "kovra/json_depth.hpp"
#include "kovra/text.hpp"
#include "net/service_settings.hpp"

namespace kovra::commands::ea_library {

using nlohmann::json;

namespace {

// Builds web API addresses, sends requests and turns replies into JSON or command errors.
// `call_web_api` runs the usual path: client options, URL, session token, then `send_ea_request`,
// which sends through `send_ea` and interprets the status and body. `send_ea` follows redirects
// itself, and for each hop it decides whether the target is allowed, whether the token goes along
// and whether the body is kept. The allowed hosts come from the service settings, which are read
// again at each check.
constexpr int kMaxRedirects = 10;

struct CurlUrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

struct UrlParts {
  std::string scheme;
  std::string host;
};

// Returns scheme and host in lower case, so callers can compare them with plain equality. `error`,
// when given, receives the reason for a parse failure or a missing part.
std::optional<UrlParts> parse_url(const std::string& text, std::string* error = nullptr) {
  std::unique_ptr<CURLU, CurlUrlFree> u(curl_url());
  if (!u) return std::nullopt;
  // With no flags set, libcurl refuses text without a scheme, so a relative address does not
  // parse.
  const CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0);
  if (rc != CURLUE_OK) {
    if (error != nullptr) *error = curl_url_strerror(rc);
    return std::nullopt;
  }
  UrlParts parts;
  for (auto [part, out] :
       {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
    char* v = nullptr;
    if (curl_url_get(u.get(), part, &v, 0) != CURLUE_OK || v == nullptr) {
      if (error != nullptr)
        *error = "the URL has no " + std::string(out == &parts.host ? "host" : "scheme");
      return std::nullopt;
    }
    *out = compute::ascii_lower(v);
    // The string from `curl_url_get` belongs to the caller and is released with `curl_free` once
    // it has been copied.
    curl_free(v);
  }
  return parts;
}

std::string host_of(const std::string& base) {
  auto p = parse_url(base);
  return p ? p->host : std::string();
}

// Collects the final reply; redirect replies are not kept.
struct CollectSink : net::BodySink {
  std::size_t max_bytes = 0;
  bool stop_before_large = false;
  long status = 0;
  std::optional<std::uint64_t> declared;
  std::optional<std::string> location;
  std::string bytes;
  bool too_large = false;
  bool on_head(const net::HttpResponseHead& head) override {
    status = head.status;
    declared = head.content_length;
    location = head.location;
    // A redirect needs only its status and target, so returning false ends the transfer before its
    // body is read.
    if (status >= 300 && status <= 399 && location) return false;
    // A declared length of 0 or above the limit already decides the outcome; the caller reads it
    // from `declared`.
    if (stop_before_large && declared && (*declared == 0 || *declared > max_bytes)) return false;
    return true;
  }
  bool on_chunk(std::span<const std::byte> chunk) override {
    // Tested before appending, so `bytes` never exceeds the limit. With a limit of 10 and 8 bytes
    // held, a chunk of 3 sets `too_large` and leaves the 8 as they are.
    if (bytes.size() + chunk.size() > max_bytes) {
      too_large = true;
      return false;
    }
    bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return true;
  }
};

// Narrower than the 300 to 399 test in `on_head`: a 304 that carries a location is not followed
// and comes back as a final reply without a body.
bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string strip_bom(std::string_view text) {
  while (text.rfind("\xEF\xBB\xBF", 0) == 0) text.remove_prefix(3);
  return std::string(text);
}

// Replies are read as lossy text: invalid UTF-8 sequences are replaced, not refused.
std::string to_valid_utf8(const std::string& bytes) {
  if (compute::is_valid_utf8(bytes)) return bytes;
  // Our own dump of one string: a JSON string literal, read back with its invalid bytes replaced.
  return compute::parse_bounded_json(
             json(bytes).dump(-1, ' ', false, json::error_handler_t::replace))
      .value()
      .get<std::string>();
}

// A `code` at the top level wins over one inside `data`; a blank or non-string code counts as
// absent.
std::optional<std::string> first_code(const json& v) {
  const auto text_at = [](const json& o) -> std::optional<std::string> {
    if (!o.is_object()) return std::nullopt;
    auto it = o.find("code");
    if (it == o.end() || !it->is_string()) return std::nullopt;
    std::string t(compute::trim_unicode_whitespace(it->get_ref<const std::string&>()));
    if (t.empty()) return std::nullopt;
    return t;
  };
  if (auto c = text_at(v)) return c;
  // `contains` must come first, because `[]` on a const JSON object requires the key to exist.
  if (v.is_object() && v.contains("data")) return text_at(v["data"]);
  return std::nullopt;
}

}  // namespace

std::string web_api_base() { return net::service_settings().web_api_base; }

std::string maker_domain() {
  const auto s = net::service_settings();
  const std::string a = host_of(s.web_api_base);
  const std::string b = compute::ascii_lower(s.download_host);
  // The longest run of whole labels both hosts end with, at least two labels long.
  std::size_t common = 0;
  // Compares from the right end. "api.maker.test" and "dl.maker.test" share ".maker.test", 11
  // characters, and stop at "i" against "l".
  while (common < a.size() && common < b.size() &&
         a[a.size() - 1 - common] == b[b.size() - 1 - common])
    ++common;
  std::string suffix = a.substr(a.size() - common);
  const bool whole_label = common == a.size() || a[a.size() - 1 - common] == '.';
  const bool whole_label_b = common == b.size() || b[b.size() - 1 - common] == '.';
  if (!whole_label || !whole_label_b) {
    // The match began inside a label of at least one host, so everything up to the first dot is
    // dropped: ".maker.test" becomes "maker.test", and "pi.maker.test" would too.
    auto dot = suffix.find('.');
    suffix = dot == std::string::npos ? std::string() : suffix.substr(dot + 1);
  }
  if (!suffix.empty() && suffix.front() == '.') suffix.erase(0, 1);
  // A single shared label such as "test" would admit unrelated hosts, so the result falls back to
  // the web API host alone.
  if (suffix.find('.') == std::string::npos) return a;  // no shared registrable domain
  return suffix;
}

bool host_in_maker_domain(std::string_view host) {
  const std::string h = compute::ascii_lower(host);
  const std::string d = maker_domain();
  // Without this, an unparsable web API base would leave an empty domain to compare against.
  if (d.empty()) return false;
  // The character before the suffix must be a dot: for "maker.test", "dl.maker.test" passes and
  // "notmaker.test" does not.
  return h == d || (h.size() > d.size() + 1 && h.compare(h.size() - d.size(), d.size(), d) == 0 &&
                    h[h.size() - d.size() - 1] == '.');
}

std::optional<std::string> https_host(const std::string& url) {
  auto p = parse_url(url);
  if (!p || p->scheme != "https" || p->host.empty()) return std::nullopt;
  return p->host;
}

Result<net::HttpClientOptions> ea_library_client() {
  net::HttpClientOptions o;
  o.user_agent = "Kovra/" + std::string(sidecar::kAppVersion);
  o.connect_timeout = std::chrono::seconds(8);
  o.total_timeout = std::chrono::seconds(90);
  // Redirects are followed here, hop by hop, so each target can be checked.
  o.follow_redirects = false;
  return net::with_service_transport(std::move(o));
}

Result<std::string> ea_library_url(std::string_view path, bool preview) {
  std::string url = web_api_base() + std::string(path);
  std::string why;
  if (!parse_url(url, &why)) return AppError::internal("EA 测评库接口 URL 无效: " + why);
  // A path that already has a query gets "&": "/runs?page=2" becomes "/runs?page=2&preview=1".
  if (preview) url += (url.find('?') == std::string::npos ? "?" : "&") + std::string("preview=1");
  return url;
}

// Escapes everything outside the unreserved characters, "/" included, so an id stays one path
// segment: "a/b" becomes "a%2Fb".
std::string encode_path_segment(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes of 0x80 and above give valid indexes into `kHex`; 0xE9 splits into 14 and
  // 9, written "%E9".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Differs from `encode_path_segment` in three characters: a space becomes "+", "*" stays and "~"
// is escaped. The pair "q" and "a b~" gives "q=a+b%7E".
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& pairs) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto enc = [](const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
          c == '-' || c == '.' || c == '_') {
        out += static_cast<char>(c);
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
    return out;
  };
  std::string out;
  for (const auto& [k, v] : pairs) {
    if (!out.empty()) out += '&';
    out += enc(k) + "=" + enc(v);
  }
  return out;
}

// A missing callback counts as having no session. Published content then goes out without a token,
// even when fetching the token failed; a preview needs one and returns the error instead.
Result<std::optional<std::string>> attach_session(const AppState& state, bool preview) {
  Result<std::optional<std::string>> session =
      state.web_bearer_token ? state.web_bearer_token()
                             : Result<std::optional<std::string>>(std::nullopt);
  if (!session) {
    if (preview) return std::move(session).take_error();
    return std::optional<std::string>();
  }
  if (*session && !(*session)->empty()) return *session;
  if (preview) return AppError::auth_required("请先登录指定的后台管理员账号，再打开草稿预览");
  return std::optional<std::string>();
}

Expected<EaReply, EaTransportError> send_ea(const net::HttpClientOptions& options,
                                            const EaRequest& request, std::size_t max_bytes,
                                            bool stop_before_large) {
  net::HttpClient client(options);
  // Taken once from the first URL and not updated, so after several redirects the token is still
  // tied to the host it was meant for.
  const auto origin = parse_url(request.url);
  net::HttpRequest req;
  req.method = request.method;
  req.url = request.url;
  // A copy, because a redirect may drop the body while `request` stays unchanged.
  std::optional<std::string> body = request.json_body;
  for (int hop = 0;; ++hop) {
    const auto target = parse_url(req.url);
    // `req` is reused across hops; without clearing, a token added for the first host would travel
    // on to the next one.
    req.headers.clear();
    // The token goes to the host it was asked for and nowhere else.
    if (request.bearer && origin && target && target->host == origin->host)
      req.headers.emplace_back("Authorization", "Bearer " + *request.bearer);
    if (body) {
      req.headers.emplace_back("Content-Type", "application/json");
      req.body = *body;
    } else {
      req.body.clear();
    }
    // A fresh sink for each hop, so status, location and bytes of an earlier reply do not leak
    // into the final one.
    CollectSink sink;
    sink.max_bytes = max_bytes;
    sink.stop_before_large = stop_before_large;
    const auto out = client.stream(req, sink);
    // Without a head nothing was answered. Only a transport error here marks the service as
    // unreachable; a time-out keeps its own flag.
    if (!out.head) {
      const bool timeout = out.error && out.error->kind == net::HttpErrorKind::Timeout;
      const bool unreachable = out.error && out.error->kind == net::HttpErrorKind::Transport;
      return EaTransportError{timeout, out.error ? out.error->message : "no reply", unreachable};
    }
    if (is_redirect(sink.status) && sink.location) {
      // `hop` starts at 0, so ten redirects are followed and the eleventh is refused.
      if (hop + 1 > kMaxRedirects) return EaTransportError{false, "too many redirects"};
      const auto next = parse_url(*sink.location);
      // The target is parsed by itself, without the current URL as a base, so a location that is
      // not a complete https address ends here.
      if (!next || next->scheme != "https")
        return EaTransportError{false, "redirect to a non-HTTPS address refused"};
      const auto s = net::service_settings();
      // The download host is named separately because `maker_domain` covers only the web API host
      // and its subdomains when the two hosts share no domain.
      const bool configured = next->host == host_of(s.web_api_base) ||
                              next->host == compute::ascii_lower(s.download_host) ||
                              host_in_maker_domain(next->host);
      if (!configured)
        return EaTransportError{
            false, "redirect to a host outside the maker's service refused: " + next->host};
      // 303, and 301/302 after a POST, continue as GET without the body.
      if (sink.status == 303 ||
          ((sink.status == 301 || sink.status == 302) && req.method == "POST")) {
        // Dropping the body also drops its Content-Type on the next hop. Statuses 307 and 308 do
        // not come here and repeat the method and body unchanged.
        req.method = "GET";
        body.reset();
      }
      req.url = *sink.location;
      continue;
    }
    // A stop requested by the sink is not a failure: it falls through to the reply, where the
    // caller sees `too_large` or the declared length. Other errors after a head leave
    // `unreachable` false, since the service did answer.
    if (out.error && !sink.too_large && out.error->kind != net::HttpErrorKind::Aborted) {
      const bool timeout = out.error->kind == net::HttpErrorKind::Timeout;
      return EaTransportError{timeout, out.error->message};
    }
    return EaReply{sink.status, sink.declared, std::move(sink.bytes), sink.too_large};
  }
}

std::optional<std::string> reply_error_text(std::string_view body) {
  const std::string t(compute::trim_unicode_whitespace(body));
  if (t.empty()) return std::nullopt;
  // The raw text is the fallback for a body that is not a JSON object, or that has no usable
  // message or code.
  std::string chosen = t;
  const json v = compute::parse_bounded_json_or_discarded(t);
  if (!v.is_discarded() && v.is_object()) {
    const auto first = [](const json& o) -> std::optional<std::string> {
      for (const char* k : {"message", "code"}) {
        auto it = o.find(k);
        if (it == o.end() || !it->is_string()) continue;
        // Blank text is passed over, so a message of " " with the code "X1" gives "X1".
        std::string s(compute::trim_unicode_whitespace(it->get_ref<const std::string&>()));
        if (!s.empty()) return s;
      }
      return std::nullopt;
    };
    if (auto s = first(v)) {
      chosen = *s;
    } else if (auto d = v.find("data"); d != v.end() && d->is_object()) {
      if (auto s2 = first(*d)) chosen = *s2;
    }
  }
  // Cut after the repair of invalid bytes, so the limit applies to the text that is shown.
  return std::string(compute::utf8_prefix(to_valid_utf8(chosen), 180));
}

AppError transport_failure(const EaTransportError& error, std::string text) {
  // Only an unreachable service gets the no-connection code; time-outs and refused redirects stay
  // internal errors.
  if (!error.unreachable) return AppError::internal(std::move(text));
  return AppError::refused(ErrorCode::NetworkNoConnection, std::move(text),
                           json{{"reason", "unreachable"}});
}

Result<json> send_ea_request(const net::HttpClientOptions& options, const EaRequest& request,
                             std::string_view label) {
  const std::string l(label);
  auto sent = send_ea(options, request, kMaxApiReplyBytes);
  if (!sent) {
    if (sent.error().timeout) return AppError::internal(l + ": 请求超时，请检查网络后重试");
    return transport_failure(sent.error(), l + ": " + sent.error().message);
  }
  const EaReply& r = *sent;
  if (r.status >= 200 && r.status <= 299) {
    // Checked only for a success, where a cut body could not be parsed properly; for an error
    // status the part that was read still serves as a snippet.
    if (r.too_large) return AppError::internal(l + ": 读取响应失败: the reply is too large");
    // Bytes are repaired first, then leading byte-order marks are removed, so the parser starts at
    // the JSON itself.
    const std::string text = strip_bom(to_valid_utf8(r.body));
    auto v = compute::parse_bounded_json(text);
    if (v) return std::move(*v);
    const auto snippet = reply_error_text(text);
    return AppError::internal(l + ": 响应解析失败: " + v.error().message +
                              (snippet ? "，原始响应片段: " + *snippet : std::string()));
  }
  if (r.status == 401 || r.status == 403) {
    // The body is parsed leniently here: without readable JSON there is no code, and the general
    // message below is used.
    const json v =
        compute::parse_bounded_json_or_discarded(compute::trim_unicode_whitespace(r.body));
    const auto code = v.is_discarded() ? std::nullopt : first_code(v);
    // Codes are compared without regard to case. These two mean that the sign-in no longer holds;
    // the next one means a valid account without preview rights.
    if (code &&
        (compute::equals_ignore_ascii_case(*code, error_code_text(ErrorCode::AuthSignature)) ||
         compute::equals_ignore_ascii_case(*code, error_code_text(ErrorCode::AuthUnauthorized))))
      return AppError::auth_required(
          "登录票据已过期或失效；公开测评内容不需要登录，请关闭草稿预览后重试");
    if (code && compute::equals_ignore_ascii_case(
                    *code, error_code_text(ErrorCode::EaLibraryPreviewForbidden)))
      return AppError::auth_required("草稿预览仅限指定运营账号，请关闭草稿预览后重试");
    return AppError::auth_required("EA 测评库公开接口暂不可用，请稍后重试");
  }
  if (r.status == 404) return AppError::internal("EA 测评库接口尚未发布或资源不存在");
  const auto snippet = reply_error_text(r.body);
  return AppError::internal(l + ": HTTP " + std::to_string(r.status) +
                            (snippet ? " (" + *snippet + ")" : std::string()));
}

Result<json> call_web_api(const AppState& state, std::string_view method, std::string_view path,
                          bool preview, std::optional<json> body, std::string_view label) {
  KOVRA_TRY(const auto options, ea_library_client());
  KOVRA_TRY(std::string url, ea_library_url(path, preview));
  EaRequest req;
  req.method = std::string(method);
  req.url = std::move(url);
  // Without a body, `json_body` stays unset and the request carries no Content-Type.
  if (body) req.json_body = body->dump();
  // Comes before sending, so a preview without a session is refused without a request to the
  // library.
  KOVRA_TRY(req.bearer, attach_session(state, preview));
  KOVRA_TRY(json reply, send_ea_request(options, req, label));
  return sidecar::unwrap_data_envelope(reply);
}

}  // namespace kovra::commands::ea_library
