// The HTTP/1.1 wire of the loopback server: request heads in, response heads out.
#include "shell/http_request.hpp"

#include <charconv>

namespace kovra::shell {
namespace {

// ASCII only and independent of the locale; other bytes pass through unchanged. Header names are
// stored in this form, so header() can compare them exactly.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Returns a view into the caller's text, so the result lives only as long as that text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The value 0 to 15 of a hex digit in either case, or -1, which percent_decode takes as "not an
// escape".
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool token_char(char c) {
  // Plain char may be signed; the cast puts bytes from 0x80 up above 0x7f, so they fail the range
  // test on every platform.
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u < 0x7f && c != ':' && c != '(' && c != ')' && c != ',' && c != '/' &&
         c != ';' && c != '<' && c != '=' && c != '>' && c != '?' && c != '@' && c != '[' &&
         c != '\\' && c != ']' && c != '{' && c != '}' && c != '"';
}

// Splits before decoding, so an escaped %26 or %3D stays inside its key or value instead of acting
// as a separator.
void parse_query(std::string_view q, HttpRequest& req) {
  while (!q.empty()) {
    const auto amp = q.find('&');
    const std::string_view item = q.substr(0, amp);
    // npos + 1 wraps to 0, so without this test the last item would be taken again and again and
    // the loop would not end.
    q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
    if (item.empty()) continue;
    const auto eq = item.find('=');
    std::string key = percent_decode(item.substr(0, eq), true);
    std::string value =
        eq == std::string_view::npos ? std::string() : percent_decode(item.substr(eq + 1), true);
    // emplace leaves an existing key alone: "a=1&a=2" yields a = "1".
    req.query.emplace(std::move(key), std::move(value));
  }
}

}  // namespace

std::optional<std::string> HttpRequest::header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (k == name) return v;
  return std::nullopt;
}

std::string HttpRequest::param(std::string_view name) const {
  auto it = query.find(name);
  return it == query.end() ? std::string() : it->second;
}

bool HttpRequest::keep_alive() const {
  // A missing header becomes empty text, which leaves each version its default: 1.1 stays open,
  // 1.0 closes.
  const std::string c = lower(header("connection").value_or(""));
  if (http10) return c.find("keep-alive") != std::string::npos;
  return c.find("close") == std::string::npos;
}

std::optional<HttpRequest> parse_request_head(std::string_view head) {
  HttpRequest req;
  auto eol = head.find("\r\n");
  const std::string_view line = head.substr(0, eol);
  head = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);

  const auto sp1 = line.find(' ');
  // The target lies between the first and the last space: "GET / HTTP/1.1" has them at 3 and 5, so
  // the target is the one character at 4. Equal positions mean a single space or none.
  const auto sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1) return std::nullopt;
  req.method = std::string(line.substr(0, sp1));
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (version == "HTTP/1.0")
    req.http10 = true;
  else if (version != "HTTP/1.1")
    return std::nullopt;
  // Only targets that start with a slash pass; an absolute URL or "*" makes the head malformed.
  if (req.method.empty() || target.empty() || target.front() != '/') return std::nullopt;
  for (const char c : req.method)
    if (!token_char(c)) return std::nullopt;

  const auto qm = target.find('?');
  std::string_view path = target.substr(0, qm);
  const auto hash = path.find('#');
  path = path.substr(0, hash);
  // Decoded only after the cut at "?", so an escaped %3F remains part of the path. A "+" is
  // literal here, unlike in the query.
  req.path = percent_decode(path, false);
  if (qm != std::string_view::npos) {
    std::string_view q = target.substr(qm + 1);
    q = q.substr(0, q.find('#'));
    parse_query(q, req);
  }

  while (!head.empty()) {
    eol = head.find("\r\n");
    const std::string_view h = head.substr(0, eol);
    head = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
    if (h.empty()) continue;
    const auto colon = h.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view name = h.substr(0, colon);
    // A space is no token character, so "Host : x" and a folded line that starts with a space both
    // reject the whole head.
    for (const char c : name)
      if (!token_char(c)) return std::nullopt;
    req.headers.emplace_back(lower(name), std::string(trim(h.substr(colon + 1))));
  }
  return req;
}

std::optional<std::uint64_t> content_length(const HttpRequest& req) {
  const auto v = req.header("content-length");
  if (!v) return std::uint64_t{0};
  std::uint64_t n = 0;
  const auto* end = v->data() + v->size();
  const auto [p, ec] = std::from_chars(v->data(), end, n);
  // The whole value must be digits that fit 64 bits: "12abc" stops before the end, "-1" does not
  // parse and a larger number sets ec.
  if (ec != std::errc() || p != end || v->empty()) return std::nullopt;
  return n;
}

std::string percent_decode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must lie within the text, so a trailing "%4" is copied as it stands.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = hex_digit(text[i + 1]);
      const int lo = hex_digit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // "%2F" gives 2 * 16 + 15 = 47, a slash. The result is not scanned again: "%2541" becomes
        // "%41".
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
        continue;
      }
    }
    out += (plus_is_space && c == '+') ? ' ' : c;
  }
  return out;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view status_text(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Unknown";
  }
}

namespace {

// Leaves the head open, without the blank line: response_head and chunked_head each add their body
// framing and then end it.
std::string head_lines(const HttpResponse& res) {
  std::string out = "HTTP/1.1 " + std::to_string(res.status) + " ";
  out += status_text(res.status);
  out += "\r\n";
  if (!res.content_type.empty()) out += "Content-Type: " + res.content_type + "\r\n";
  for (const auto& [k, v] : res.headers) out += k + ": " + v + "\r\n";
  return out;
}

}  // namespace

HttpResponse plain(int status, std::string text) {
  return HttpResponse{status, "text/plain; charset=utf-8", std::move(text), {}};
}

std::string response_head(const HttpResponse& res, std::size_t body_size, bool keep_alive) {
  std::string out = head_lines(res);
  out += "Content-Length: " + std::to_string(body_size) + "\r\n";
  out += keep_alive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  out += "\r\n";
  return out;
}

std::string chunked_head(const HttpResponse& res) {
  return head_lines(res) + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
}

std::string chunk(std::string_view data) {
  // Ample room: a 64-bit size takes at most 16 hex digits, so the conversion cannot run out of
  // space and ec needs no test.
  char size[20];
  const auto [p, ec] = std::to_chars(size, size + sizeof size, data.size(), 16);
  // Takes just the digits written, up to p; 26 bytes of data give "1a". Empty data gives size 0,
  // which ends the body, so pass it only as the last chunk.
  std::string out(size, p);
  out += "\r\n";
  out += data;
  out += "\r\n";
  return out;
}

}  // namespace kovra::shell
