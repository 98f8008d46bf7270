// The back end's HTTP client over libcurl: requests with bounded replies and timeouts, streamed
// downloads, and errors as values.
#include "net/http_client.hpp"

#include <curl/curl.h>

#include <csignal>
#include <cstdlib>
#include <mutex>

namespace kovra::net {
namespace {

// Runs one blocking libcurl transfer per call and passes the reply to a BodySink as it arrives.
// The stream method sets up a fresh handle, and on_write feeds the sink through a Transfer, which
// makes sure the head is delivered once and before any body bytes. The outcome carries the head,
// if one was reached, and an error for a failed or stopped transfer; an HTTP status such as 404 is
// not an error here. Global libcurl setup runs once per process, from the first client's
// constructor.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // A peer that closes a TLS connection must not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
  });
}

std::string env_first(std::initializer_list<const char*> names) {
  for (const char* n : names) {
    // A variable set to an empty string counts as unset, so the next name is tried.
    if (const char* v = std::getenv(n); v != nullptr && *v != '\0') return v;
  }
  return {};
}

struct CurlFree {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistFree {
  void operator()(curl_slist* s) const { curl_slist_free_all(s); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

void append(Slist& list, const std::string& item) {
  // Appending returns the list's head, usually the same pointer the list already owns. It is
  // therefore released before the reset, which would otherwise free the nodes just extended. On
  // null the old list stays owned as it was.
  curl_slist* next = curl_slist_append(list.get(), item.c_str());
  if (next != nullptr) {
    (void)list.release();
    list.reset(next);
  }
}

struct Transfer {
  CURL* curl = nullptr;
  BodySink* sink = nullptr;
  std::optional<HttpResponseHead> head;
  bool aborted = false;

  // libcurl has no "headers complete" hook for the body callback; the first body byte, or the
  // end of a body-less reply, is where the head is known.
  bool deliver_head() {
    // on_write calls this for every chunk; only the first call reaches on_head.
    if (head) return true;
    HttpResponseHead h;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &h.status);
    // libcurl reports -1 for an unknown length, which leaves content_length empty, while a
    // declared 0 is kept as 0.
    curl_off_t len = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) == CURLE_OK && len >= 0)
      h.content_length = static_cast<std::uint64_t>(len);
    char* location = nullptr;
    // The string belongs to the curl handle, so it is copied before the handle goes away.
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
      h.location = std::string(location);
    head = h;
    if (!sink->on_head(h)) {
      aborted = true;
      return false;
    }
    return true;
  }
};

size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Returning fewer bytes than were offered makes libcurl end the transfer with a write error; the
  // aborted flag lets stream tell this from a real failure.
  if (!t->deliver_head()) return 0;
  if (!t->sink->on_chunk(std::as_bytes(std::span(data, n)))) {
    t->aborted = true;
    return 0;
  }
  return n;
}

}  // namespace

std::string proxy_for_url(const std::string& url) {
  const bool https = url.rfind("https://", 0) == 0 || url.rfind("HTTPS://", 0) == 0;
  std::string p =
      https ? env_first({"https_proxy", "HTTPS_PROXY"}) : env_first({"http_proxy", "HTTP_PROXY"});
  if (p.empty()) p = env_first({"all_proxy", "ALL_PROXY"});
  return p;
}

std::string no_proxy_list() { return env_first({"no_proxy", "NO_PROXY"}); }

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) { global_init(); }

HttpClient::~HttpClient() = default;

StreamOutcome HttpClient::stream(const HttpRequest& request, BodySink& sink) const {
  StreamOutcome out;
  std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (!curl) {
    out.error = HttpError{HttpErrorKind::Transport, "failed to create transfer", false};
    return out;
  }
  CURL* c = curl.get();
  Transfer t{c, &sink, std::nullopt, false};
  char errbuf[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for time-outs, which would be unsafe with transfers on
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  // The first request may use plain http, but a followed redirect may only lead to https.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_USERAGENT, options_.user_agent.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options_.connect_timeout.count()));
  // The request's own time-out wins over the client's; with neither, the option stays unset and
  // the transfer has no overall limit.
  auto timeout = request.timeout ? request.timeout : options_.total_timeout;
  if (timeout) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout->count()));
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, options_.follow_redirects ? 1L : 0L);
  if (options_.follow_redirects) curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // Proxies are decided here, not by libcurl's own reading of the environment, which ignores
  // upper-case HTTP_PROXY.
  const std::string proxy = proxy_for_url(request.url);
  // Set even when empty: an empty string turns proxies off, whereas leaving the option out would
  // let libcurl read the environment itself.
  curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
  const std::string no_proxy = no_proxy_list();
  if (!no_proxy.empty()) curl_easy_setopt(c, CURLOPT_NOPROXY, no_proxy.c_str());
  if (!options_.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options_.ca_file.c_str());

  // libcurl keeps only pointers to these lists, so both must outlive curl_easy_perform.
  Slist connect_to;
  for (const auto& m : options_.connect_to) append(connect_to, m);
  if (connect_to) curl_easy_setopt(c, CURLOPT_CONNECT_TO, connect_to.get());
  Slist headers;
  for (const auto& [k, v] : request.headers) append(headers, k + ": " + v);
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  if (request.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // A POST with an empty body still sets the fields, so that it goes out as a POST with length
    // 0. The body is not copied by libcurl; the caller's request must stay unchanged until this
    // call returns.
    if (request.method == "POST" || !request.body.empty()) {
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
      // The explicit size lets a body containing zero bytes go out whole.
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
    }
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);

  CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK) {
    // With a body the head was already delivered by on_write and this returns true; for a
    // body-less reply this is where the sink first sees it and may still refuse.
    if (!t.deliver_head()) {
      out.head = t.head;
      out.error = HttpError{HttpErrorKind::Aborted, "transfer stopped by receiver", true};
      return out;
    }
    out.head = t.head;
    return out;
  }
  out.head = t.head;
  HttpError err;
  err.after_head = t.head.has_value();
  // The buffer holds the more specific text when libcurl filled it; the generic text for the code
  // is the fallback.
  err.message = errbuf[0] != '\0' ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
  // Tested first, since a stop by the receiver comes back as a write error and would otherwise
  // count as Transport.
  if (t.aborted) {
    err.kind = HttpErrorKind::Aborted;
  } else if (rc == CURLE_OPERATION_TIMEDOUT) {
    err.kind = HttpErrorKind::Timeout;
  } else {
    err.kind = HttpErrorKind::Transport;
  }
  out.error = std::move(err);
  return out;
}

}  // namespace kovra::net
