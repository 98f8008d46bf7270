#include "shell/app_config.hpp"

#include "net/service_settings.hpp"

namespace kovra::shell {
namespace {

// "https://host[:port]" of a URL, or nothing when it is not an https URL.
std::string https_origin(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (url.compare(0, scheme.size(), scheme) != 0) return {};
  const auto end = url.find_first_of("/?#", scheme.size());
  return url.substr(0, end);
}

}  // namespace

std::string configured_csp() {
  std::string csp =
      "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' "
      "data: blob: https:; font-src 'self' data:; connect-src 'self'";
  const std::string origin = https_origin(net::service_settings().web_api_base);
  if (!origin.empty()) csp += " " + origin;
  return csp;
}

}  // namespace kovra::shell
