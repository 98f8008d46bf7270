// Where the maker's web service and download host are, with the transport settings tests may
// override: built-in values unless the environment names others.
#pragma once

#include <string>
#include <vector>

#include "net/http_client.hpp"

namespace kovra::net {

// Where the maker's web service lives and how to reach it. Each value is read from the
// environment on every call, with the built-in value as default:
//   KOVRA_WEB_API_BASE     web API base URL ("https://<api host>/wp-json/vesko-toolbox/v1")
//   KOVRA_DOWNLOAD_HOST    the only host component downloads may come from
//   KOVRA_HTTP_CONNECT_TO  comma-separated host mappings (HOST:PORT:ADDR:PORT)
//   KOVRA_HTTP_CA_FILE     PEM trust anchors used in place of the system store
//   KOVRA_LINK_DOMAINS     comma-separated domains the page may open external links on (empty:
//                          the built-in list of the EA library's links)
struct ServiceSettings {
  std::string web_api_base;
  std::string download_host;
  std::vector<std::string> connect_to;
  std::string ca_file;
  std::vector<std::string> link_domains;
};

// The video sites the EA library's reviews link to: each one's main and short-link domain.
inline constexpr const char* kBuiltinVideoDomains[] = {"youtube.com", "youtu.be", "bilibili.com",
                                                       "b23.tv"};

inline constexpr const char* kBuiltinWebApiBase =
    "https://api.vesko.example/wp-json/vesko-toolbox/v1";
inline constexpr const char* kBuiltinDownloadHost = "download.vesko.example";

ServiceSettings service_settings();

// Client options for the maker's service: transport settings applied to the given base.
HttpClientOptions with_service_transport(HttpClientOptions base);

}  // namespace kovra::net
