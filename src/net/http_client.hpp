// The back end's HTTP client over libcurl: requests with bounded replies and timeouts, streamed
// downloads, and errors as values.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kovra::net {

// Settings of one HTTPS client; every request of the client shares them.
struct HttpClientOptions {
  std::string user_agent;
  std::chrono::milliseconds connect_timeout{10000};
  // Applies to requests that set no time-out of their own; none means unbounded.
  std::optional<std::chrono::milliseconds> total_timeout;
  bool follow_redirects = false;
  // Host mappings in libcurl's CONNECT_TO form "HOST:PORT:CONNECT-HOST:CONNECT-PORT"; the URL,
  // the Host header and SNI stay those of the request.
  std::vector<std::string> connect_to;
  // Extra trust anchors (PEM file) in place of the system store; empty keeps the system's.
  std::string ca_file;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Covers the whole exchange, body included.
  std::optional<std::chrono::milliseconds> timeout;
};

struct HttpResponseHead {
  long status = 0;
  std::optional<std::uint64_t> content_length;
  // The absolute target of a redirect reply, for clients that follow redirects themselves.
  std::optional<std::string> location;
};

enum class HttpErrorKind {
  Timeout,    // the request's or the connect time-out ran out
  Transport,  // anything else the transfer reported
  Aborted,    // the receiver stopped the transfer
};

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::Transport;
  std::string message;
  // True when the reply's status line and headers had arrived before the failure.
  bool after_head = false;
};

// Receives a reply as it streams in. Returning false stops the transfer (HttpErrorKind::Aborted).
struct BodySink {
  virtual ~BodySink() = default;
  virtual bool on_head(const HttpResponseHead& head) = 0;
  virtual bool on_chunk(std::span<const std::byte> chunk) = 0;
};

struct StreamOutcome {
  std::optional<HttpResponseHead> head;
  std::optional<HttpError> error;
};

class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Blocking; runs on the caller's thread. Proxies follow the process environment.
  StreamOutcome stream(const HttpRequest& request, BodySink& sink) const;

  const HttpClientOptions& options() const { return options_; }

 private:
  HttpClientOptions options_;
};

// Proxy for a URL from HTTP_PROXY/http_proxy, HTTPS_PROXY/https_proxy, ALL_PROXY/all_proxy
// (lower case first); empty when none applies. NO_PROXY/no_proxy is handed to libcurl.
std::string proxy_for_url(const std::string& url);
std::string no_proxy_list();

}  // namespace kovra::net
