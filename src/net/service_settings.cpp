// Where the maker's web service and download host are, with the transport settings tests may
// override: built-in values unless the environment names others.
#include "net/service_settings.hpp"

#include <cstdlib>

namespace kovra::net {
namespace {

// Builds the service's settings from environment variables, falling back to built-in values when a
// variable is unset or empty. Nothing is cached, so each call sees the environment as it is then;
// with_service_transport copies just the connection mappings and CA file into a client's options.
std::string env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : std::string(fallback);
}

std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Empty items are dropped: "a,,b" gives "a" and "b", and start ends at 5, past the size of 4. An
  // empty text gives an empty list.
  while (start <= text.size()) {
    auto end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    auto item = text.substr(start, end - start);
    if (!item.empty()) out.push_back(item);
    start = end + 1;
  }
  return out;
}

}  // namespace

ServiceSettings service_settings() {
  ServiceSettings s;
  s.web_api_base = env_or("KOVRA_WEB_API_BASE", kBuiltinWebApiBase);
  while (!s.web_api_base.empty() && s.web_api_base.back() == '/') s.web_api_base.pop_back();
  s.download_host = env_or("KOVRA_DOWNLOAD_HOST", kBuiltinDownloadHost);
  s.connect_to = split_list(env_or("KOVRA_HTTP_CONNECT_TO", ""));
  s.ca_file = env_or("KOVRA_HTTP_CA_FILE", "");
  s.link_domains = split_list(env_or("KOVRA_LINK_DOMAINS", ""));
  return s;
}

HttpClientOptions with_service_transport(HttpClientOptions base) {
  auto s = service_settings();
  // Replaces whatever the base held, even when the environment names no mappings.
  base.connect_to = s.connect_to;
  base.ca_file = s.ca_file;
  return base;
}

}  // namespace kovra::net
