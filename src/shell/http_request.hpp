// The HTTP/1.1 wire of the loopback server: request heads in, response heads out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovra::shell {

struct HttpRequest {
  std::string method;
  std::string path;  // percent-escapes decoded, query removed
  std::map<std::string, std::string, std::less<>> query;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  bool http10 = false;

  // The first header of that (lower-case) name; present even when its value is empty.
  std::optional<std::string> header(std::string_view name) const;
  // The query parameter, or empty text.
  std::string param(std::string_view name) const;
  bool has_param(std::string_view name) const { return query.count(name) != 0; }
  // HTTP/1.1 unless "Connection: close"; HTTP/1.0 only with "Connection: keep-alive".
  bool keep_alive() const;
};

// Parses the head up to (not including) the blank line; nothing for a malformed head.
std::optional<HttpRequest> parse_request_head(std::string_view head);

// The announced body length: 0 when absent, nothing when malformed.
std::optional<std::uint64_t> content_length(const HttpRequest& req);

// Decodes %XX escapes (and "+" as a space when `plus_is_space`); malformed escapes stay as they
// are.
std::string percent_decode(std::string_view text, bool plus_is_space);

struct HttpResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// A plain-text answer (the server's own refusals).
HttpResponse plain(int status, std::string text);

// The status line and headers of a response whose body has `body_size` bytes.
std::string response_head(const HttpResponse& res, std::size_t body_size, bool keep_alive);
// The head of a response whose body is sent in chunks until the connection ends.
std::string chunked_head(const HttpResponse& res);
// One chunk of a chunked body ("0\r\n\r\n" for the empty last one).
std::string chunk(std::string_view data);

std::string_view status_text(int status);

}  // namespace kovra::shell
