// The domains the EA library's pages may open external links on: the maker's site, its download
// host and the video sites the reviews link to, unless the setting names others.
#include <algorithm>

#include "commands/command_bodies.hpp"
#include "commands/ea_library_client.hpp"
#include "kovra/text.hpp"
#include "net/service_settings.hpp"

namespace kovra::commands {

using ea_library::maker_domain;

Result<CommandValue> kovra_ea_library_link_domains(const CommandContext&) {
  const auto s = net::service_settings();
  const std::string site = maker_domain();
  std::vector<std::string> domains;
  const auto add = [&domains](std::string_view d) {
    std::string v = compute::ascii_lower(compute::trim_unicode_whitespace(d));
    while (!v.empty() && v.front() == '.') v.erase(0, 1);
    if (!v.empty() && std::find(domains.begin(), domains.end(), v) == domains.end())
      domains.push_back(std::move(v));
  };
  if (!s.link_domains.empty()) {
    for (const auto& d : s.link_domains) add(d);
  } else {
    add(site);
    add(s.download_host);
    for (const char* d : net::kBuiltinVideoDomains) add(d);
  }
  return CommandValue(nlohmann::json{{"domains", domains}, {"siteDomain", site}});
}

}  // namespace kovra::commands
