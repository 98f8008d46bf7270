// The content security policy as data: parsing and writing directives, fresh nonces, and rewriting
// a page so its inline scripts carry the nonce the policy names.
#include "shell/csp.hpp"

#include <sys/random.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "shell/app_config.hpp"

namespace kovra::shell {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Replaces each occurrence of `token` with a new nonce and returns the nonces in order.
std::vector<std::string> replace_tokens(std::string& html, std::string_view token,
                                        const std::function<std::string()>& nonce) {
  // Nonces are collected in page order, and each occurrence calls the generator again, so two
  // placeholders do not share a value.
  std::vector<std::string> nonces;
  std::size_t pos = 0;
  while ((pos = html.find(token, pos)) != std::string::npos) {
    nonces.push_back(nonce());
    html.replace(pos, token.size(), nonces.back());
    // The search resumes behind the inserted nonce, so the new text is not scanned again.
    pos += nonces.back().size();
  }
  return nonces;
}

void add_sources(std::vector<CspDirective>& ds, std::string_view name,
                 const std::vector<std::string>& nonces, std::span<const std::string> hashes) {
  // A page with nothing to add keeps its configured policy. Creating the directive here anyway
  // would replace the default-src fallback for that kind of source.
  if (nonces.empty() && hashes.empty()) return;
  auto it =
      std::find_if(ds.begin(), ds.end(), [&](const CspDirective& d) { return d.name == name; });
  if (it == ds.end()) {
    ds.push_back({std::string(name), {}});
    // push_back may move the vector's storage, so the iterator is taken anew.
    it = ds.end() - 1;
  }
  // 'self' goes to the front and is not doubled. Starting without the directive, a nonce 7 and a
  // hash h give: script-src 'self' 'nonce-7' h.
  if (std::find(it->sources.begin(), it->sources.end(), "'self'") == it->sources.end())
    it->sources.insert(it->sources.begin(), "'self'");
  for (const auto& n : nonces) it->sources.push_back("'nonce-" + n + "'");
  for (const auto& h : hashes) it->sources.push_back(h);
}

}  // namespace

std::vector<CspDirective> parse_csp(std::string_view policy) {
  std::vector<CspDirective> out;
  std::size_t start = 0;
  // The bound is inclusive because start can equal the size, for an empty policy or after a
  // trailing semicolon. That pass sees an empty piece, then start becomes size + 1 and the loop
  // ends.
  while (start <= policy.size()) {
    auto end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    const std::string_view piece = trim(policy.substr(start, end - start));
    if (!piece.empty()) {
      CspDirective d;
      std::size_t i = 0;
      while (i < piece.size()) {
        while (i < piece.size() && piece[i] == ' ') ++i;
        // A failed find returns npos, and the minimum turns that into the end of the piece, so the
        // last word needs no special case.
        const auto j = std::min(piece.find(' ', i), piece.size());
        if (j > i) {
          // The first word names the directive and later ones are its sources: "img-src a b" gives
          // the name img-src and the sources a and b. A repeated name yields a second directive.
          if (d.name.empty())
            d.name = std::string(piece.substr(i, j - i));
          else
            d.sources.emplace_back(piece.substr(i, j - i));
        }
        i = j;
      }
      out.push_back(std::move(d));
    }
    start = end + 1;
  }
  return out;
}

std::string write_csp(const std::vector<CspDirective>& directives) {
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += "; ";
    out += d.name;
    for (const auto& s : d.sources) out += " " + s;
  }
  return out;
}

std::string fresh_nonce() {
  std::uint64_t v = 0;
  auto* p = reinterpret_cast<unsigned char*>(&v);
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked for, so the loop fills the rest from where the
  // last call stopped.
  while (got < sizeof v) {
    const auto n = ::getrandom(p + got, sizeof v - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  return std::to_string(v);
}

RewrittenPage rewrite_page(std::string_view html, std::string_view configured_policy,
                           std::span<const std::string> script_hashes,
                           const std::function<std::string()>& nonce) {
  RewrittenPage out{std::string(html), {}};
  auto directives = parse_csp(configured_policy);
  // Scripts are handled before styles, so a caller's own generator is called in that order: the
  // scripts' nonces first, then the styles'.
  const auto script_nonces = replace_tokens(out.html, kScriptNoncePlaceholder, nonce);
  add_sources(directives, "script-src", script_nonces, script_hashes);
  const auto style_nonces = replace_tokens(out.html, kStyleNoncePlaceholder, nonce);
  add_sources(directives, "style-src", style_nonces, {});
  out.policy = write_csp(directives);
  return out;
}

}  // namespace kovra::shell
