// Tests of serving the embedded front end: exact-key lookup, decompression and the policy of each
// page, apart from the server so that it can be tested without sockets.
#include "shell/assets.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "asset_fixture.hpp"
#include "shell/content_coding.hpp"
#include "shell/csp.hpp"

namespace kovra::shell {
namespace {

// Checks how the asset store turns a request path into a body, content type, coding and policy,
// and checks the header parsing and policy rewriting it is built on. Each store test makes its own
// fixture and a store over its table, then calls serve() with a nonce source and, in one test,
// whether the client takes Brotli. The expected bodies come from the fixture's own files and
// blobs, which share their indices.
TEST(Assets, ExactLookupAndFallbackToTheEntryPage) {
  AssetFixture f;
  AssetStore store(f.table, kPolicy);
  EXPECT_EQ(store.get("/kovra-version.json"), std::string("{\"version\":\"1.0.131\"}\n"));
  // get() matches the exact key, so a trailing slash or another letter case finds nothing, whereas
  // serve() below answers unknown paths with the entry page.
  EXPECT_EQ(store.get("/kovra-version.json/"), std::nullopt);
  EXPECT_EQ(store.get("/KOVRA-version.json"), std::nullopt);
  for (const char* path : {"/", "", "/no/such/route", "/index", "/accounts/"}) {
    auto served = store.serve(path, fresh_nonce);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->key, "/index.html") << path;
    EXPECT_TRUE(served->policy.has_value()) << path;
  }
}

TEST(Assets, BinaryEntriesServedByteIdentical) {
  AssetFixture f;
  AssetStore store(f.table, kPolicy);
  auto png = store.serve("/assets/logo-x.png", fresh_nonce);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->body, f.files[1].second);
  EXPECT_EQ(png->content_type, "image/png");
  // Only a page carries a policy, so its absence also shows that the image was found and not
  // replaced by the entry page.
  EXPECT_FALSE(png->policy);
  auto version = store.serve("/kovra-version.json", fresh_nonce);
  EXPECT_EQ(version->content_type, "application/json");
  EXPECT_FALSE(version->policy) << "only pages carry a policy";
  EXPECT_EQ(store.serve("/assets/index-AbCd1234.js", fresh_nonce)->content_type,
            "text/javascript; charset=utf-8");
}

TEST(Assets, PagePolicyCarriesHashesAndTheNoncesOfThePage) {
  AssetFixture f;
  AssetStore store(f.table, kPolicy);
  int n = 0;
  // A counter as the nonce source makes the result predictable: the first placeholder becomes 1,
  // the second 2, and both numbers must turn up in style-src. The script hashes shared by all
  // pages come before those of this page in script-src.
  auto served = store.serve("/", [&] { return std::to_string(++n); });
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, "<style nonce=\"1\">a{}</style><style nonce=\"2\"></style>");
  EXPECT_EQ(
      *served->policy,
      "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-THEME='; style-src 'self' "
      "'unsafe-inline' 'nonce-1' 'nonce-2'; img-src 'self' data: blob: https:; font-src 'self' "
      "data:; connect-src 'self'");
}

TEST(Assets, EveryLoadDrawsFreshNonces) {
  AssetFixture f;
  AssetStore store(f.table, kPolicy);
  auto a = store.serve("/", fresh_nonce);
  auto b = store.serve("/", fresh_nonce);
  const std::regex nonce(R"(nonce="(\d+)\")");
  std::smatch ma, mb;
  ASSERT_TRUE(std::regex_search(a->body, ma, nonce));
  ASSERT_TRUE(std::regex_search(b->body, mb, nonce));
  EXPECT_NE(ma[1].str(), mb[1].str());
  // The nonce in the body has to be the one the policy names, or the browser would refuse that
  // style element.
  EXPECT_NE(a->policy->find("'nonce-" + ma[1].str() + "'"), std::string::npos);
  EXPECT_NE(b->policy->find("'nonce-" + mb[1].str() + "'"), std::string::npos);
}

// Each entry of the fixture served with and without the client taking Brotli: the coding, the
// body (the stored stream itself, or the file) and whether the answer varies by the request.
TEST(Assets, StoredStreamGoesOutToAClientThatTakesBrotli) {
  AssetFixture f;
  AssetStore store(f.table, kPolicy);
  struct Case {
    const char* path;
    bool accepted;
    bool stream_sent;  // the stored Brotli stream, with Content-Encoding br
    bool varies;
  };
  const Case cases[] = {
      {"/assets/pages-Big.js", true, true, true},
      {"/assets/pages-Big.js", false, false, true},
      // A stream no smaller than its file is not worth a coding.
      {"/assets/index-AbCd1234.js", true, false, false},
      // Images are compressed formats already.
      {"/assets/logo-x.png", true, false, false},
      // Pages are rewritten per load.
      {"/", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.accepted ? " accepted" : " not accepted"));
    auto served = store.serve(c.path, fresh_nonce, c.accepted);
    ASSERT_TRUE(served);
    // Looks up the served key, not the requested path, because "/" is answered by "/index.html";
    // the index found also selects the matching blob.
    std::size_t i = 0;
    while (i < f.files.size() && f.files[i].first != served->key) ++i;
    ASSERT_LT(i, f.files.size());
    EXPECT_EQ(served->varies_by_encoding, c.varies);
    // A page with a policy has its nonces written into the text on each load, so its stored stream
    // can never be the answer.
    EXPECT_FALSE(served->policy.has_value() && c.stream_sent);
    if (c.stream_sent) {
      EXPECT_EQ(served->content_encoding, std::optional<std::string>("br"));
      EXPECT_EQ(served->body, f.blobs[i]);
      EXPECT_LT(served->body.size(), f.files[i].second.size());
    } else {
      EXPECT_EQ(served->content_encoding, std::nullopt);
      // Pages are left out of this comparison, as their placeholders have been replaced.
      if (!served->policy) EXPECT_EQ(served->body, f.files[i].second);
    }
    EXPECT_EQ(served->content_type, content_type_for(served->key));
  }
}

TEST(ContentCoding, AcceptEncodingListsAndWeights) {
  struct Case {
    std::optional<std::string_view> header;
    bool br;
  };
  // An entry naming br decides over the wildcard in either order, so "br;q=0, *" refuses and
  // "*;q=0, br" accepts. A weight of zero or one that is not a number refuses, names compare
  // without regard to case, and "xbr" is no match for br.
  const Case cases[] = {
      {std::nullopt, false},
      {"", false},
      {"gzip, deflate", false},
      {"gzip, deflate, br, zstd", true},
      {"br", true},
      {"BR", true},
      {" gzip ,br;q=0.5", true},
      {"br;q=0", false},
      {"br; q=0.000", false},
      {"br;q=abc", false},
      {"*", true},
      {"*;q=0", false},
      {"br;q=0, *", false},
      {"*, br;q=0", false},
      {"*;q=0, br", true},
      {"brotli, xbr", false},
      {"identity", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(accepts_coding(c.header, "br"), c.br) << (c.header ? *c.header : "(absent)");
}

TEST(Csp, AddsSelfWhenMissingAndLeavesOtherDirectives) {
  auto page =
      rewrite_page("<style nonce=\"__KOVRA_STYLE_NONCE__\">",
                   "style-src 'unsafe-inline'; img-src x", {}, [] { return std::string("7"); });
  EXPECT_EQ(page.policy, "style-src 'self' 'unsafe-inline' 'nonce-7'; img-src x");
  // Without a placeholder in the page no nonce is drawn, and the policy gets no style-src added.
  auto plain = rewrite_page("<p>", "default-src 'self'", {}, [] { return std::string("7"); });
  EXPECT_EQ(plain.policy, "default-src 'self'");
  // Parsing drops empty directives and extra spaces, so the text written back is in a normal form.
  EXPECT_EQ(write_csp(parse_csp(" a  b ;; c ")), "a b; c");
}

TEST(Csp, FreshNonceIsDecimalU64) {
  const std::string n = fresh_nonce();
  // The largest 64-bit value, 18446744073709551615, has 20 digits.
  EXPECT_TRUE(std::regex_match(n, std::regex(R"(\d{1,20})")));
}

}  // namespace
}  // namespace kovra::shell
