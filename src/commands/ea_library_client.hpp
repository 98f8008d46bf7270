// The EA library's client of the maker's web API: URLs, the signed-in bearer token, requests
// that follow redirects only within the maker's hosts over HTTPS, and the mapping of replies to
// values or command errors.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/result.hpp"
#include "net/http_client.hpp"

namespace kovra {
class AppState;
}

namespace kovra::commands::ea_library {

inline constexpr std::size_t kMaxApiReplyBytes = 16u << 20;
inline constexpr std::uint64_t kMaxDatasetBytes = 83886080;

struct EaRequest {
  std::string method = "GET";
  std::string url;
  std::optional<std::string> json_body;
  // Sent only to the host of `url`; a redirect elsewhere goes without it.
  std::optional<std::string> bearer;
};

// What came back after the redirects: the final status and the body read whole (bounded).
struct EaReply {
  long status = 0;
  std::optional<std::uint64_t> declared_length;
  std::string body;
  bool too_large = false;
};

// A transfer failure: time-out, transport, or a redirect the policy refused. `unreachable` when
// the service could not be reached at all (no route, no name, connection refused).
struct EaTransportError {
  bool timeout = false;
  std::string message;
  bool unreachable = false;
};

// A transfer failure as the command error: no connection (ErrorCode::NetworkNoConnection, which
// the page says in its own language) when the service was not reached, else an internal failure
// with `text`.
AppError transport_failure(const EaTransportError& error, std::string text);

std::string web_api_base();
// The registrable domain the web API host and the download host share.
std::string maker_domain();
bool host_in_maker_domain(std::string_view host);
// The lower-case host of an https URL; none for an unparsable URL or another scheme.
std::optional<std::string> https_host(const std::string& url);

Result<net::HttpClientOptions> ea_library_client();
Result<std::string> ea_library_url(std::string_view path, bool preview);
std::string encode_path_segment(std::string_view text);
// application/x-www-form-urlencoded serialisation of query pairs.
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& pairs);

// The bearer token for the request, or the refusal a draft preview gets without a session.
Result<std::optional<std::string>> attach_session(const AppState& state, bool preview);

// Sends, following redirects under the policy, and reads at most `max_bytes` of the final reply;
// with `stop_before_large` a declared length above that limit ends the transfer at the head.
Expected<EaReply, EaTransportError> send_ea(const net::HttpClientOptions& options,
                                            const EaRequest& request, std::size_t max_bytes,
                                            bool stop_before_large = false);

// The client's standard mapping of a reply to its JSON value or command error.
Result<nlohmann::json> send_ea_request(const net::HttpClientOptions& options,
                                       const EaRequest& request, std::string_view label);

std::optional<std::string> reply_error_text(std::string_view body);

// A GET or POST to the web API with the session attached: the whole calling order up to the
// unwrapped `data`.
Result<nlohmann::json> call_web_api(const AppState& state, std::string_view method,
                                    std::string_view path, bool preview,
                                    std::optional<nlohmann::json> body, std::string_view label);

}  // namespace kovra::commands::ea_library
