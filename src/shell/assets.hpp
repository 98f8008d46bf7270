// Serving the embedded front end: exact-key lookup, decompression and the policy of each page,
// apart from the server so that it can be tested without sockets.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/asset_table.hpp"

namespace kovra::shell {

// A response of the asset protocol.
struct ServedAsset {
  std::string key;
  std::string body;
  std::string content_type;
  std::optional<std::string> policy;  // pages only
  // "br" when `body` is the stored Brotli stream itself.
  std::optional<std::string> content_encoding;
  // The answer depends on the request's Accept-Encoding (a cache must key on it).
  bool varies_by_encoding = false;
};

// Serves the embedded front end: exact-key lookup, the stored Brotli stream as it is to a client
// that takes it (decompressed for one that does not), page policies.
class AssetStore {
 public:
  AssetStore(const EmbeddedAssets& table, std::string configured_policy);

  // The entry's bytes after decompression; nothing for an absent key.
  std::optional<std::string> get(std::string_view key) const;
  bool contains(std::string_view key) const { return index_.count(std::string(key)) != 0; }

  // The global script hashes in table order followed by the page's own.
  std::vector<std::string> hashes_for(std::string_view page) const;

  // Serves a request path (query and fragment already removed, percent-escapes decoded).
  // `brotli_accepted`: the client takes the "br" coding.
  std::optional<ServedAsset> serve(std::string_view path, const std::function<std::string()>& nonce,
                                   bool brotli_accepted = false) const;

 private:
  const EmbeddedAssets& table_;
  std::string policy_;
  std::unordered_map<std::string, const EmbeddedAsset*> index_;
};

// Whether an entry goes out as its stored Brotli stream to a client that takes it: a text kind
// whose stream is smaller than the file. Pages are rewritten per load, and images and fonts are
// compressed formats already.
bool sent_precompressed(const EmbeddedAsset& entry);

// The content type of a key, from its extension.
std::string content_type_for(std::string_view key);

// The keys to try for a request path, in lookup order.
std::vector<std::string> lookup_keys(std::string_view path);

}  // namespace kovra::shell
