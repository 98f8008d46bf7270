// Embedded page assets made up for the shell tests, with the security policy the real build writes.
#pragma once

#include <brotli/encode.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/asset_table.hpp"

namespace kovra::shell {

// Builds an in-memory asset table with a policy for the shell tests, so they need no built front
// end. The fixture compresses each file with Brotli, then fills entries that point into those
// compressed strings, and last the table over the entries, hashes and pages. The table refers to
// storage inside the fixture, so the fixture has to outlive whatever uses the table.
inline constexpr const char* kPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' "
    "data: blob: https:; font-src 'self' data:; connect-src 'self'";

inline std::string compressed(const std::string& data) {
  // The buffer has room for the worst case; size goes into the encoder as the capacity and comes
  // back as the length written, to which the string is then cut.
  std::string out(BrotliEncoderMaxCompressedSize(data.size()) + 64, '\0');
  std::size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                        reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                        reinterpret_cast<std::uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

inline std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A small table in the generator's shape.
struct AssetFixture {
  // Tests find files by position: index 1 is the image and the last one the large script of 200
  // times 41, or 8200, bytes. The image gives its length of 11 because it holds a zero byte.
  std::vector<std::pair<std::string, std::string>> files = {
      {"/assets/index-AbCd1234.js", "console.log(1)"},
      {"/assets/logo-x.png", std::string("\x89PNG\r\n\x1a\n\x00\x01\xff", 11)},
      {"/index.html",
       "<style nonce=\"__KOVRA_STYLE_NONCE__\">a{}</style><style "
       "nonce=\"__KOVRA_STYLE_NONCE__\"></style>"},
      {"/kovra-version.json", "{\"version\":\"1.0.131\"}\n"},
      // A script whose stored stream is much smaller than the file: sent as it is stored.
      {"/assets/pages-Big.js", repeated("export const t={a:\"text\",b:\"more text\"};\n", 200)},
  };
  std::vector<std::string> blobs;
  std::vector<EmbeddedAsset> entries;
  std::vector<std::string_view> script_hashes{"'sha256-AAA='"};
  std::vector<std::string_view> page_hashes{"'sha256-THEME='"};
  std::vector<PageHashes> pages;
  EmbeddedAssets table;

  AssetFixture() {
    // All blobs are stored before any pointer is taken, since a growing vector moves its strings
    // and short ones keep their bytes inside themselves.
    for (const auto& [key, data] : files) blobs.push_back(compressed(data));
    for (std::size_t i = 0; i < files.size(); ++i) {
      entries.push_back({files[i].first, reinterpret_cast<const unsigned char*>(blobs[i].data()),
                         blobs[i].size(), files[i].second.size()});
    }
    pages.push_back({"/index.html", page_hashes});
    table = EmbeddedAssets{entries, script_hashes, pages};
  }
};

}  // namespace kovra::shell
