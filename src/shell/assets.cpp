// Serving the embedded front end: exact-key lookup, decompression and the policy of each page,
// apart from the server so that it can be tested without sockets.
#include "shell/assets.hpp"

#include <brotli/decode.h>

#include "shell/csp.hpp"

namespace kovra::shell {
namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

AssetStore::AssetStore(const EmbeddedAssets& table, std::string configured_policy)
    : table_(table), policy_(std::move(configured_policy)) {
  // The index points into the table's entries and table_ is a reference, so the table must outlive
  // the store. If a key occurs twice, the first entry stays.
  for (const auto& e : table_.entries) index_.emplace(std::string(e.key), &e);
}

std::optional<std::string> AssetStore::get(std::string_view key) const {
  auto it = index_.find(std::string(key));
  if (it == index_.end()) return std::nullopt;
  const EmbeddedAsset& e = *it->second;
  std::string out(e.original_size, '\0');
  std::size_t size = out.size();
  const auto rc = BrotliDecoderDecompress(e.compressed_size, e.data, &size,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
  // On input `size` is the room in the buffer, on output the bytes written. A damaged stream or a
  // length other than the recorded one gives nothing, just as an absent key does.
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || size != e.original_size) return std::nullopt;
  return out;
}

std::vector<std::string> AssetStore::hashes_for(std::string_view page) const {
  std::vector<std::string> out(table_.script_hashes.begin(), table_.script_hashes.end());
  for (const auto& p : table_.pages)
    if (p.page == page) out.insert(out.end(), p.hashes.begin(), p.hashes.end());
  return out;
}

std::vector<std::string> lookup_keys(std::string_view path) {
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // Handles the empty path before front() is called on it below.
  if (p.empty() || p == "/") p = "/index.html";
  if (p.front() != '/') p.insert(p.begin(), '/');
  // "/docs/" gives "/docs", "/docs.html", "/docs/index.html" and "/index.html". The last one makes
  // an unknown path fall back to the front page instead of failing.
  return {p, p + ".html", p + "/index.html", "/index.html"};
}

bool sent_precompressed(const EmbeddedAsset& entry) {
  // Pages are left out because serve must rewrite their text, which it cannot do inside a Brotli
  // stream.
  if (ends_with(entry.key, ".html") || entry.compressed_size >= entry.original_size) return false;
  const auto type = content_type_for(entry.key);
  // Compared by prefix because some types carry a charset after the name, as in "text/css;
  // charset=utf-8".
  return type.starts_with("text/") || type.starts_with("application/json") ||
         type.starts_with("image/svg+xml");
}

std::optional<ServedAsset> AssetStore::serve(std::string_view path,
                                             const std::function<std::string()>& nonce,
                                             bool brotli_accepted) const {
  // The first key present decides the answer: if its stream cannot be decompressed, the result is
  // empty and the remaining keys are not tried.
  for (const auto& key : lookup_keys(path)) {
    auto it = index_.find(key);
    if (it == index_.end()) continue;
    const EmbeddedAsset& entry = *it->second;
    if (sent_precompressed(entry)) {
      if (!brotli_accepted) {
        auto body = get(key);
        if (!body) return std::nullopt;
        // Marked as varying although it is sent plain, since the same path gives the Brotli stream
        // to another client; a cache must keep the two apart.
        return ServedAsset{key,          std::move(*body), content_type_for(key),
                           std::nullopt, std::nullopt,     true};
      }
      return ServedAsset{
          key,
          std::string(reinterpret_cast<const char*>(entry.data), entry.compressed_size),
          content_type_for(key),
          std::nullopt,
          "br",
          true};
    }
    auto body = get(key);
    if (!body) return std::nullopt;
    ServedAsset out{key, std::move(*body), content_type_for(key), std::nullopt};
    // The hashes are looked up by the key found, not the path asked for, so "/docs" served from
    // "/docs.html" gets that page's own. Body and policy are replaced together, as both come from
    // the same rewrite.
    if (ends_with(key, ".html")) {
      auto page = rewrite_page(out.body, policy_, hashes_for(key), nonce);
      out.body = std::move(page.html);
      out.policy = std::move(page.policy);
    }
    return out;
  }
  // Reached only when the table lacks "/index.html" as well.
  return std::nullopt;
}

std::string content_type_for(std::string_view key) {
  struct Kind {
    std::string_view ext;
    std::string_view type;
  };
  static constexpr Kind kKinds[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
  };
  for (const auto& k : kKinds)
    if (ends_with(key, k.ext)) return std::string(k.type);
  return "application/octet-stream";
}

}  // namespace kovra::shell
