// One request whose whole reply is kept, whatever its status, up to a size bound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "net/http_client.hpp"

namespace kovra::net {

struct SmallReply {
  std::optional<long> status;  // set once the reply's head arrived
  std::string body;
  std::optional<HttpError> error;  // a failure before or after the head; too large included
};

SmallReply fetch_small(const HttpClient& client, const HttpRequest& request,
                       std::size_t limit = std::size_t{1} << 20);

// A POST of a JSON body, with a bearer token when one is given.
HttpRequest json_post(std::string url, std::string body,
                      const std::optional<std::string>& bearer = std::nullopt);

}  // namespace kovra::net
