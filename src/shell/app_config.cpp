// The application's built-in configuration: window size and colours, the default port, the page's
// security policy and the nonce placeholders the front-end build leaves in its pages.
#include "shell/app_config.hpp"

#include <algorithm>

#include "net/service_settings.hpp"

namespace kovra::shell {
std::string https_origin(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (url.compare(0, scheme.size(), scheme) != 0) return {};
  const auto end = std::min(url.find_first_of("/?#", scheme.size()), url.size());
  if (end == scheme.size()) return {};
  // Only host and port characters: the text goes into the page's policy as one source.
  for (std::size_t i = scheme.size(); i < end; ++i) {
    const char c = url[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return {};
  }
  return url.substr(0, end);
}

std::string configured_csp() {
  std::string csp =
      "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' "
      "data: blob: https:; font-src 'self' data:; connect-src 'self'";
  const std::string origin = https_origin(net::service_settings().web_api_base);
  if (!origin.empty()) csp += " " + origin;
  return csp;
}

}  // namespace kovra::shell
