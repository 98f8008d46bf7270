// Tests of who may reach the loopback server: the per-start secret, its one-time code and the Host
// and Origin rules, kept apart so that every route checks them on a request's head the same way.
#include "shell/access.hpp"

#include <gtest/gtest.h>

namespace kovra::shell {
namespace {

TEST(Access, HostOriginAndCookie) {
  AccessGuard g(17310, "s3cret", "c0de");
  EXPECT_TRUE(g.host_ok("127.0.0.1:17310"));
  EXPECT_TRUE(g.host_ok("localhost:17310"));
  for (const char* bad : {"127.0.0.1", "127.0.0.1:17311", "evil.example:17310", "", "localhost",
                          "127.0.0.1:17310.evil"})
    EXPECT_FALSE(g.host_ok(bad)) << bad;

  EXPECT_TRUE(g.origin_ok(std::nullopt));
  EXPECT_TRUE(g.origin_ok("http://127.0.0.1:17310"));
  EXPECT_TRUE(g.origin_ok("http://localhost:17310"));
  for (const char* bad : {"null", "https://127.0.0.1:17310", "http://127.0.0.1:1",
                          "http://evil.example", "http://127.0.0.1:17310/"})
    EXPECT_FALSE(g.origin_ok(std::string(bad))) << bad;

  EXPECT_TRUE(g.cookie_ok("kovra_session=s3cret"));
  EXPECT_TRUE(g.cookie_ok("a=1; kovra_session=s3cret; b=2"));
  for (const char* bad : {"", "kovra_session=", "kovra_session=s3cre", "kovra_session=s3cretx",
                          "xkovra_session=s3cret", "kovra_session s3cret"})
    EXPECT_FALSE(g.cookie_ok(bad)) << bad;
}

TEST(Access, CodeIsExchangedOnce) {
  AccessGuard g(1, "secret", "code");
  EXPECT_FALSE(g.exchange_code("wrong"));
  EXPECT_TRUE(g.exchange_code("code"));
  EXPECT_FALSE(g.exchange_code("code"));
  EXPECT_EQ(g.session_cookie(), "kovra_session=secret; HttpOnly; SameSite=Strict; Path=/");
}

TEST(Access, RandomGuardsDiffer) {
  const auto a = AccessGuard::random(1);
  const auto b = AccessGuard::random(1);
  EXPECT_NE(a.code(), b.code());
  EXPECT_EQ(a.code().size(), 32u);
}

}  // namespace
}  // namespace kovra::shell
