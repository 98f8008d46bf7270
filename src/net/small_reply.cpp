// One request whose whole reply is kept, whatever its status, up to a size bound.
#include "net/small_reply.hpp"

namespace kovra::net {
namespace {

// Collects a streamed reply into one string of bounded size, whatever its status. fetch_small
// passes a CollectSink to the client's stream; the sink writes straight into the SmallReply, so a
// transfer that fails midway leaves the status and the body received so far beside the error.
struct CollectSink : BodySink {
  std::size_t limit;
  SmallReply& out;
  bool too_large = false;
  CollectSink(std::size_t l, SmallReply& o) : limit(l), out(o) {}
  bool on_head(const HttpResponseHead& head) override {
    out.status = head.status;
    return true;
  }
  bool on_chunk(std::span<const std::byte> chunk) override {
    // Checked before appending, so the body never exceeds the limit: with limit 10 and 8 bytes
    // held, a chunk of 3 stops the transfer and the 8 stay.
    if (out.body.size() + chunk.size() > limit) {
      too_large = true;
      return false;
    }
    out.body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return true;
  }
};

}  // namespace

SmallReply fetch_small(const HttpClient& client, const HttpRequest& request, std::size_t limit) {
  SmallReply out;
  CollectSink sink(limit, out);
  auto outcome = client.stream(request, sink);
  if (outcome.head) out.status = outcome.head->status;
  // Comes before the transfer's own error, which would only say that the receiver stopped it.
  if (sink.too_large) {
    out.error = HttpError{HttpErrorKind::Aborted,
                          "reply body larger than " + std::to_string(limit) + " bytes", true};
  } else if (outcome.error) {
    out.error = std::move(outcome.error);
  }
  return out;
}

HttpRequest json_post(std::string url, std::string body, const std::optional<std::string>& bearer) {
  HttpRequest req;
  req.method = "POST";
  req.url = std::move(url);
  req.headers = {{"Content-Type", "application/json"}};
  if (bearer) req.headers.emplace_back("Authorization", "Bearer " + *bearer);
  req.body = std::move(body);
  return req;
}

}  // namespace kovra::net
