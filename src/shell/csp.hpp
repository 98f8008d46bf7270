// The content security policy as data: parsing and writing directives, fresh nonces, and
// rewriting a page so its inline scripts carry the nonce the policy names.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::shell {

struct CspDirective {
  std::string name;
  std::vector<std::string> sources;
};

// "a b; c d" into directives; empty pieces are skipped.
std::vector<CspDirective> parse_csp(std::string_view policy);
std::string write_csp(const std::vector<CspDirective>& directives);

// A fresh nonce: 8 random bytes read as an unsigned 64-bit integer, in decimal.
std::string fresh_nonce();

struct RewrittenPage {
  std::string html;
  std::string policy;
};

// Replaces every script and style placeholder in the page by its own fresh nonce and builds the
// page's policy: for script-src and style-src, 'self' when missing, the nonces, then (script-src
// only) the hashes.
RewrittenPage rewrite_page(std::string_view html, std::string_view configured_policy,
                           std::span<const std::string> script_hashes,
                           const std::function<std::string()>& nonce = fresh_nonce);

}  // namespace kovra::shell
