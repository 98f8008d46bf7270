// The shape of the embedded front end the build generates: one Brotli stream per file and the
// inline-script hashes per page. Only data; serving it is assets.hpp's job.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kovra::shell {

// One file of the front end's build output, stored as one Brotli stream.
struct EmbeddedAsset {
  std::string_view key;  // "/index.html", "/assets/index-AbCd1234.js"
  const unsigned char* data;
  std::size_t compressed_size;
  std::size_t original_size;
};

// The inline-script hashes of one page.
struct PageHashes {
  std::string_view page;
  std::span<const std::string_view> hashes;
};

struct EmbeddedAssets {
  std::span<const EmbeddedAsset> entries;           // in key order
  std::span<const std::string_view> script_hashes;  // "'sha256-…'" of every script, table order
  std::span<const PageHashes> pages;
};

// The table generated from ui/dist when kovra is built.
const EmbeddedAssets& embedded_assets();

}  // namespace kovra::shell
