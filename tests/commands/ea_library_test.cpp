// The EA library commands against a local HTTPS stand-in of the maker's web API and the test
// engine (which echoes what it receives): offline and online catalogue, tokens and redirects,
// signed view packs, revocation and the cached-run listing.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

#include "command_fixture.hpp"
#include "crypto/sha256.hpp"
#include "support/signed_manifests.hpp"

namespace kovra {
namespace {

using nlohmann::json;

// Plays the web service with a local HTTPS server and checks how the library commands use its
// replies. A test stores a status and body per path with reply(), runs a command through ok() or
// failure(), then looks at the requests the server recorded, the engine's request counter or the
// local cache. Environment variables point the HTTP client at the server, so they are set before a
// command runs, and TearDown clears them. The server's handler and the test share the replies and
// the record under one mutex. Tests that need the engine start it themselves.
constexpr const char* kBase = "/wp-json/vesko-toolbox/v1";
constexpr const char* kForeignHost = "evil.attacker-test.example";

// One request as the server saw it, copied out because the library's request object ends with the
// handler. A header that was not sent reads as empty text.
struct Seen {
  std::string host, path, query, authorization, body;
};

class EaLibrary : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // Runs on the server's own threads while the test thread changes replies or reads seen, hence
    // the lock for its whole length.
    const auto route = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu);
      std::string query;
      // Rebuilt from the parsed parameters, so values are already decoded and the keys come in
      // sorted order, whatever order the client used.
      for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
      // Recorded before the lookup, so a request for a path without a reply is counted too, though
      // it gets a 404.
      seen.push_back({req.get_header_value("Host"), req.path, query,
                      req.get_header_value("Authorization"), req.body});
      auto it = replies.find(req.path);
      if (it == replies.end()) {
        res.status = 404;
        return;
      }
      res.status = it->second.first;
      // For a 3xx status the stored body is the redirect target and is sent as the Location
      // header.
      if (it->second.first >= 300 && it->second.first < 400) {
        res.set_header("Location", it->second.second);
        return;
      }
      res.set_content(it->second.second, "application/json");
    };
    service.server().Get(".*", route);
    service.server().Post(".*", route);
    ASSERT_TRUE(service.start());
    setenv("KOVRA_WEB_API_BASE", (std::string("https://") + testing::kTestApiHost + kBase).c_str(),
           1);
    setenv("KOVRA_HTTP_CONNECT_TO", service.connect_to_env().c_str(), 1);
    setenv("KOVRA_HTTP_CA_FILE", service.ca_file().c_str(), 1);
    ASSERT_TRUE(keys.ok());
  }
  void TearDown() override {
    // The environment belongs to the process, so leftovers would reach later tests. The sync
    // switch is set by one test but cleared here, which also covers a test that stops at a failed
    // ASSERT.
    for (const char* v : {"KOVRA_WEB_API_BASE", "KOVRA_HTTP_CONNECT_TO", "KOVRA_HTTP_CA_FILE",
                          "KOVRA_EA_LIBRARY_ALLOW_FULL_DATASET_SYNC"})
      unsetenv(v);
    CommandFixture::TearDown();
  }

  void reply(const std::string& path, int status, const std::string& body) {
    std::lock_guard lock(mu);
    // A second reply for the same path replaces the first, which lets a loop reuse one path for
    // its cases. The server matches the decoded path, so ids with spaces are stored unescaped.
    replies[std::string(kBase) + path] = {status, body};
  }
  std::vector<Seen> requests() {
    std::lock_guard lock(mu);
    return seen;
  }
  void sign_in(const std::string& token) {
    state_->web_bearer_token = [token] { return Result<std::optional<std::string>>(token); };
  }
  json ok(std::string_view command, const json& args) {
    auto out = run(command, args);
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Success) << command << " " << out.value.dump();
    return out.value.to_json();
  }
  // Expects a command that ran and reported an error, which differs from ArgumentFailure, where
  // the arguments did not fit.
  json failure(std::string_view command, const json& args) {
    auto out = run(command, args);
    EXPECT_EQ(out.kind, CommandOutcome::Kind::CommandFailure) << out.value.dump();
    return out.value.to_json();
  }

  // A view-pack ticket reply whose manifest is signed by the test release key.
  json signed_pack(const std::string& run_id, const json& files) const {
    // The digest is over the compact dump with sorted keys, so the checker has to dump the files
    // the same way to get the same hash.
    const std::string digest = crypto::sha256_hex(files.dump());
    // The signed fields are text, hence "3" here and the number 3 in the reply. The run id is
    // signed but not part of the reply, so the checker must bring it from the run being opened; a
    // pack signed for another run then does not verify.
    const sidecar::ManifestFields fields = {{"runId", run_id},
                                            {"contentVersion", "3"},
                                            {"filesDigest", digest},
                                            {"engineVersion", "2.0.0"},
                                            {"algorithmVersion", "a1"}};
    const std::string at = "2026-06-08T10:00:00Z";
    const std::string key = std::string(sidecar::kReleaseKeyId);
    return json{{"ok", true},
                {"contentVersion", 3},
                {"filesDigest", digest},
                {"engineVersion", "2.0.0"},
                {"algorithmVersion", "a1"},
                {"files", files},
                {"signature",
                 {{"keyId", key},
                  {"signedAt", at},
                  {"signature", keys.key().sign_b64url(sidecar::canonical_manifest_payload(
                                    "ea-viewpack", fields, key, at))}}}};
  }

  testing::SignedManifests keys;
  testing::FakeHttpsServer service{
      {testing::kTestApiHost, testing::kTestDownloadHost, kForeignHost}};
  std::mutex mu;
  std::vector<Seen> seen;
  std::map<std::string, std::pair<int, std::string>> replies;
};

// Each entry has a part in the offline catalogue test: ea-1 is featured and writes its rating as
// text with a comma, ea-2 has the numeric rating 5, ea-3 has no rating and the last has no id.
const json kItems = json::parse(R"({"items":[
  {"id":"ea-1","name":"Alpha Grid","strategyType":"Trend","tags":["Grid"],"riskLevel":"high",
   "symbols":["EURUSD"],"timeframes":["H1"],"starRating":4,"rating":"4,5","featured":"Yes",
   "runCount":"12","publishDate":"2026-01-01"},
  {"id":"ea-2","name":"Beta Scalper","strategyType":"Scalping","riskLevel":"low",
   "symbols":["XAUUSD"],"timeframes":["M5"],"starRating":5,"rating":5,"runCount":3},
  {"id":"ea-3","name":"Unrated","riskLevel":"low"},
  {"name":"no id"}],"total":3,"page":1,"hasMore":false})");

TEST_F(EaLibrary, OfflineCatalogueIsEmptyWithoutADatabaseAndFilledAfterOnlineReads) {
  // With no database a cached read is a miss or an empty list, not an error, and it must not
  // create the file as a side effect.
  EXPECT_EQ(ok("kovra_ea_library_cached_list", json::object()), json({{"hit", false}}));
  EXPECT_EQ(ok("kovra_ea_library_cached_detail", {{"eaId", "ea-1"}}), json({{"hit", false}}));
  EXPECT_EQ(ok("kovra_ea_library_cached_runs", json::object()), json({{"runs", json::array()}}));
  EXPECT_FALSE(std::filesystem::exists(workspace() / "meta.sqlite"));

  reply("/kovra/ea-library", 200, json({{"code", "ok"}, {"data", kItems}}).dump());
  // The query is trimmed and page 0 counts as page 1; the first page is left out of the request,
  // so q is the single parameter. The answer is the content of data, without the envelope.
  EXPECT_EQ(ok("kovra_ea_library_list", {{"query", " alpha grid "}, {"page", 0}}), kItems);
  EXPECT_EQ(requests().back().query, "q=alpha grid");  // "+" decoded by the server
  EXPECT_EQ(requests().back().authorization, "");

  // The same request is answered from the stored reply, exactly as it came.
  const json same = ok("kovra_ea_library_cached_list", {{"query", "alpha grid"}, {"page", 1}});
  EXPECT_TRUE(same["hit"].get<bool>());
  EXPECT_FALSE(same.contains("source"));
  EXPECT_EQ(same["payload"], kItems);

  // Another filter is assembled from the catalogue: rated items only, filters applied.
  const json grid =
      ok("kovra_ea_library_cached_list", {{"category", "grid"}, {"symbol", " eurusd "}});
  // No request was made with this filter, so source tells that the answer was put together
  // locally. The category matches the tag Grid of ea-1 and the symbol is trimmed, both regardless
  // of case.
  ASSERT_TRUE(grid["hit"].get<bool>()) << grid.dump();
  EXPECT_EQ(grid["source"], "catalog");
  EXPECT_EQ(grid["payload"]["total"], 1);
  EXPECT_EQ(grid["payload"]["items"][0]["id"], "ea-1");
  // The filter choices come from the catalogue and not from the one match: low and Scalping belong
  // to entries the filter left out. Categories join strategy types and tags.
  EXPECT_EQ(grid["payload"]["filters"]["riskLevels"], json({"high", "low"}));
  EXPECT_EQ(grid["payload"]["filters"]["categories"], json({"Grid", "Scalping", "Trend"}));
  const json by_rating = ok("kovra_ea_library_cached_list", {{"sort", "rating"}, {"perPage", 1}});
  EXPECT_EQ(by_rating["payload"]["items"][0]["id"], "ea-1");  // "4,5" reads as 45
  // Two entries are rated, so with one per page ea-2 is still to come.
  EXPECT_TRUE(by_rating["payload"]["hasMore"].get<bool>());
  // Featured comes first in the recommended order even with a lower rating.
  const json recommended = ok("kovra_ea_library_cached_list", {{"sort", "Rating"}});
  // Sort names are matched by exact case: Rating is not rating and falls back to recommended.
  EXPECT_EQ(recommended["payload"]["sort"], "recommended");
  EXPECT_EQ(recommended["payload"]["items"][0]["id"], "ea-1");

  // Detail: written through with its runs; the catalogue answers another spelling of the id.
  const json detail = {{"ea", kItems["items"][0]},
                       {"runs",
                        {{{"id", "r-1"}, {"title", "2024"}, {"dateTo", "2024-12-31"}},
                         {{"id", "r-2"}, {"title", "2023"}, {"dateTo", "2023-12-31"}}}}};
  reply("/kovra/ea-library/ea-1", 200, json({{"data", detail}}).dump());
  EXPECT_EQ(ok("kovra_ea_library_detail", {{"eaId", "ea-1"}}), detail);
  const json cached = ok("kovra_ea_library_cached_detail", {{"eaId", " ea-1 "}});
  ASSERT_TRUE(cached["hit"].get<bool>());
  EXPECT_EQ(cached["payload"], detail);
}

// A loopback port nothing listens on: bound, read and closed again, so a connection is refused.
int closed_loopback_port() {
  // If no socket can be had, fd is -1, bind then fails and the function ends with -1, which the
  // caller checks for.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Zeroed, so the port is 0 and bind lets the system choose a free one; getsockname then writes
  // that port back into addr.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
  ::close(fd);
  return bound ? ntohs(addr.sin_port) : -1;
}

TEST_F(EaLibrary, AServiceNotReachedIsNoConnectionAndAnAnsweredFailureIsNot) {
  const int port = closed_loopback_port();
  ASSERT_GT(port, 0);
  // Sends connections for the API host on port 443 to the closed port, while the address the
  // command asks for stays the same.
  setenv("KOVRA_HTTP_CONNECT_TO",
         (std::string(testing::kTestApiHost) + ":443:127.0.0.1:" + std::to_string(port)).c_str(),
         1);
  const json offline = failure("kovra_ea_library_list", {{"query", ""}, {"page", 1}});
  EXPECT_EQ(offline["code"], "NETWORK.NO_CONNECTION") << offline.dump();
  EXPECT_EQ(offline["detail"], json({{"reason", "unreachable"}})) << offline.dump();

  // Reached, the service's own failure stays an internal one.
  setenv("KOVRA_HTTP_CONNECT_TO", service.connect_to_env().c_str(), 1);
  // A reply with status 503 proves the service was reached, so even with an empty body it may not
  // be reported as a lost connection.
  reply("/kovra/ea-library", 503, "");
  const json answered = failure("kovra_ea_library_list", {{"query", ""}, {"page", 1}});
  EXPECT_EQ(answered["code"], "INTERNAL") << answered.dump();
}

TEST_F(EaLibrary, PreviewNeedsASessionAndTheTokenIsSentWhenSignedIn) {
  // No session exists yet, so the preview has to be refused before the network is used; the empty
  // request record shows it. The space and slash in the id test that it survives the trip through
  // a URL.
  const json e = failure("kovra_ea_library_detail", {{"eaId", "ea 1/x"}, {"preview", true}});
  EXPECT_EQ(e["code"], "AUTH.REQUIRED");
  EXPECT_EQ(e["message"], "请先登录指定的后台管理员账号，再打开草稿预览");
  EXPECT_TRUE(requests().empty());

  sign_in("tok-1");
  reply("/kovra/ea-library/ea 1/x", 200, R"({"data":{"ea":{"id":"ea 1/x"},"runs":[]}})");
  ok("kovra_ea_library_detail", {{"eaId", "ea 1/x"}, {"preview", true}});
  EXPECT_EQ(requests().back().authorization, "Bearer tok-1");
  EXPECT_EQ(requests().back().query, "preview=1");
  // A preview is never stored.
  EXPECT_EQ(ok("kovra_ea_library_cached_detail", {{"eaId", "ea 1/x"}}), json({{"hit", false}}));

  // A failed renewal stops a preview but not a public request.
  state_->web_bearer_token = [] {
    // An error, not an empty optional: the session could not be renewed, and the preview hands
    // this message on in place of the usual request to sign in.
    return Result<std::optional<std::string>>(AppError::auth_required("会话已过期"));
  };
  EXPECT_EQ(failure("kovra_ea_library_detail", {{"eaId", "ea 1/x"}, {"preview", true}})["message"],
            "会话已过期");
  ok("kovra_ea_library_detail", {{"eaId", "ea 1/x"}});
  EXPECT_EQ(requests().back().authorization, "");
}

TEST_F(EaLibrary, RepliesMapToTheirMessages) {
  struct Case {
    int status;
    std::string body;
    std::string message;
  };
  const std::string html = "<html>" + std::string(300, 'x') + "</html>";
  // On 403 the error code, found at the top level or inside data, picks the message, with a
  // general one when there is none; 404 has a fixed text that ignores the body. The 500 and 503
  // rows name the status and add the service's message, or failing that its code, in brackets.
  const std::vector<Case> cases = {
      {401, R"({"code":"auth.signature"})",
       "登录票据已过期或失效；公开测评内容不需要登录，请关闭草稿预览后重试"},
      {403, R"({"data":{"code":"AUTH.UNAUTHORIZED"}})",
       "登录票据已过期或失效；公开测评内容不需要登录，请关闭草稿预览后重试"},
      {403, R"({"code":"EA_LIBRARY.PREVIEW_FORBIDDEN"})",
       "草稿预览仅限指定运营账号，请关闭草稿预览后重试"},
      {403, "", "EA 测评库公开接口暂不可用，请稍后重试"},
      {404, R"({"message":"x"})", "EA 测评库接口尚未发布或资源不存在"},
      {500, R"({"message":"boom"})", "EA 测评分析请求失败: HTTP 500 (boom)"},
      {500, R"({"data":{"code":"E1"}})", "EA 测评分析请求失败: HTTP 500 (E1)"},
      {503, "", "EA 测评分析请求失败: HTTP 503"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    reply("/kovra/ea-library/analyze", c.status, c.body);
    const json e = failure("kovra_ea_library_analyze", {{"runId", "r"}, {"metric", "summary"}});
    EXPECT_EQ(e["message"], c.message);
  }
  reply("/kovra/ea-library/analyze", 200, "\xEF\xBB\xBF" + html);
  const std::string parse =
      failure("kovra_ea_library_analyze", {{"runId", "r"}, {"metric", "m"}})["message"]
          .get<std::string>();
  EXPECT_EQ(parse.rfind("EA 测评分析请求失败: 响应解析失败: ", 0), 0u);
  // The quoted piece starts after the byte-order mark: 6 characters of the opening tag and 174 x
  // make 180. The search for 181 on the next line must fail, which proves the cut.
  EXPECT_NE(parse.find("，原始响应片段: " + html.substr(0, 180)), std::string::npos);
  EXPECT_EQ(parse.find(html.substr(0, 181)), std::string::npos);
  // A byte-order mark before valid JSON is dropped; a ready ticket goes to the engine.
  reply("/kovra/ea-library/analyze", 200,
        "\xEF\xBB\xBF{\"data\":{\"status\":\"ready\",\"ticket\":{\"k\":1}}}");
  ASSERT_TRUE(start());
  const auto before = manager->next_id.load();
  // One engine call is made for a ready ticket, yet the caller gets the service's data here and
  // not the engine's echo.
  EXPECT_EQ(ok("kovra_ea_library_analyze", {{"runId", "r"}, {"metric", "m"}}),
            json::parse(R"({"status":"ready","ticket":{"k":1}})"));
  EXPECT_EQ(manager->next_id.load(), before + 1);
  // Parsed on both sides, so key order does not count. The arguments left out are sent as 0, empty
  // text and false.
  EXPECT_EQ(
      json::parse(requests().back().body),
      json::parse(
          R"({"contentVersion":0,"metric":"m","paramsHash":"","preview":false,"runId":"r"})"));
}

// A reply nested far past the bound of every JSON from outside (200 KB, well under the reply
// cap) is refused as a reply that cannot be read, before any value is built from it, and the
// page gets the refusal, never the nested value; at the bound itself a reply still reads.
TEST_F(EaLibrary, DeeplyNestedRepliesAreRefusedAsUnreadableWithoutACrash) {
  ASSERT_TRUE(start());
  const auto nested = [](std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
  };
  const std::string refusal = "响应解析失败: JSON nests deeper than 128 levels，原始响应片段: ";
  // 129 is the first depth past the bound. At that depth the 180-character snippet holds 129
  // opening and 51 closing brackets; at the larger depths it is opening brackets alone.
  for (const std::size_t levels : {std::size_t{100000}, std::size_t{30000}, std::size_t{129}}) {
    SCOPED_TRACE(levels);
    const std::string body = nested(levels);
    const std::string snippet = body.substr(0, 180);
    reply("/kovra/ea-library", 200, body);
    EXPECT_EQ(failure("kovra_ea_library_list", json::object())["message"],
              "读取 EA 测评库失败: " + refusal + snippet);
    // The stored catalogue has nothing from it.
    EXPECT_EQ(ok("kovra_ea_library_cached_list", json::object()), json({{"hit", false}}));

    reply("/kovra/ea-library/viewpack-tickets", 200, body);
    EXPECT_EQ(failure("kovra_ea_library_viewpack_tickets", {{"runId", "r-1"}})["message"],
              "获取 EA 测评结果包票据失败: " + refusal + snippet);
    reply("/kovra/ea-library/ea-1", 200, body);
    EXPECT_EQ(failure("kovra_ea_library_detail", {{"eaId", "ea-1"}})["message"],
              "读取 EA 测评详情失败: " + refusal + snippet);

    // The revocation check reads a reply that does not parse as a run not revoked, and asks the
    // engine nothing.
    reply("/kovra/ea-library/runs/r-1", 200, body);
    const auto before = manager->next_id.load();
    const json r = ok("kovra_ea_library_revocation_check", {{"runId", "r-1"}});
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["exists"], true);
    EXPECT_EQ(r["revoked"], false);
    EXPECT_EQ(manager->next_id.load(), before);
  }
  // Nested to the bound, inside the envelope the reply is unwrapped from: read and answered.
  const std::string inner = nested(127);
  // The envelope object is a level too: 127 inside it make exactly 128.
  reply("/kovra/ea-library", 200, "{\"data\":" + inner + "}");
  EXPECT_EQ(ok("kovra_ea_library_list", json::object()).dump(), inner);
  // Three objects surround the array here, so 125 more levels reach 128. revoked must come out
  // true, since an unreadable reply would give false.
  reply("/kovra/ea-library/runs/r-1", 200,
        "{\"data\":{\"run\":{\"revoked\":true,\"x\":" + nested(125) + "}}}");
  EXPECT_EQ(ok("kovra_ea_library_revocation_check", {{"runId", "r-1"}})["revoked"], true);
}

TEST_F(EaLibrary, RedirectsStayWithinTheMakersHostsAndTheTokenStaysWithItsHost) {
  sign_in("secret-token");
  // To the download host: followed, without the token.
  reply("/kovra/ea-library/ea-1", 302,
        std::string("https://") + testing::kTestDownloadHost + kBase + "/moved");
  reply("/moved", 200, R"({"data":{"ea":{"id":"ea-1"}}})");
  EXPECT_EQ(ok("kovra_ea_library_detail", {{"eaId", "ea-1"}}),
            json::parse(R"({"ea":{"id":"ea-1"}})"));
  const auto moved = requests().back();
  EXPECT_EQ(moved.host, testing::kTestDownloadHost);
  EXPECT_EQ(moved.authorization, "");

  // To a foreign host, or off HTTPS: refused before anything is sent there.
  for (const std::string& target : {std::string("https://") + kForeignHost + "/steal",
                                    std::string("http://") + testing::kTestApiHost + "/plain"}) {
    SCOPED_TRACE(target);
    reply("/kovra/ea-library/ea-2", 307, target);
    // The count may grow by one, the request that got the redirect; a second would mean the target
    // was contacted.
    const auto count = requests().size();
    const std::string m = failure("kovra_ea_library_detail", {{"eaId", "ea-2"}})["message"];
    EXPECT_EQ(m.rfind("读取 EA 测评详情失败: ", 0), 0u) << m;
    EXPECT_NE(m.find("refused"), std::string::npos) << m;
    EXPECT_EQ(requests().size(), count + 1);
  }
  // Looks at the whole record, the allowed redirect included: the token may appear in requests to
  // the API host and nowhere else.
  for (const auto& r : requests()) {
    EXPECT_NE(r.host, kForeignHost);
    if (r.host != testing::kTestApiHost) {
      EXPECT_EQ(r.authorization, "");
    }
  }
}

TEST_F(EaLibrary, ARemoteRunOpensOnlyFromAProperlySignedViewPack) {
  ASSERT_TRUE(start());
  // contentVersion is text here and goes out as the number 3 in the ticket request.
  const json run = {{"id", "r-1"},
                    {"eaId", "ea-1"},
                    {"contentVersion", "3"},
                    {"viewPack", {{"availablePackages", {"trades"}}}}};
  const json files = {{"trades", {{{"symbol", "EURUSD"}, {"profit", 1}}}}};
  const json pack = signed_pack("r-1", files);
  reply("/kovra/ea-library/viewpack-tickets", 200, json({{"data", pack}}).dump());
  const json opened =
      ok("kovra_ea_library_open_remote_run", {{"run", run}, {"packages", {"trades"}}});
  EXPECT_EQ(opened["method"], "ea_library.register_remote_run");
  EXPECT_EQ(opened["params"]["run"], run);
  EXPECT_EQ(opened["params"]["viewpack"], pack);
  EXPECT_EQ(
      json::parse(requests().back().body),
      json::parse(R"({"contentVersion":3,"packages":["trades"],"preview":false,"runId":"r-1"})"));

  struct Case {
    std::string name;
    json pack;
    std::string message_start;
    std::string reason;  // why a view pack was refused; empty for the server's own refusals
  };
  // The files change but filesDigest and the signature stay, so the digest check must catch it.
  json tampered = pack;
  tampered["files"]["trades"][0]["profit"] = 1000;
  json unsigned_pack = pack;
  unsigned_pack.erase("signature");
  // Here the files still match their digest; a changed signed field has to fail at the signature.
  json bad_signature = pack;
  bad_signature["engineVersion"] = "9.9.9";
  json no_files = pack;
  no_files.erase("files");
  const std::vector<Case> cases = {
      {"tampered files", tampered, "ea-viewpack 结果包文件摘要校验失败", "digest"},
      {"unsigned", unsigned_pack, "ea-viewpack 清单缺少发布签名", "signature"},
      {"altered field", bad_signature, "ea-viewpack 清单签名校验失败", "signature"},
      {"no files", no_files, "ea-viewpack 结果包缺少文件内容", "digest"},
      {"not an object", json::array(), "ea-viewpack 清单缺少发布签名", "signature"},
      {"refused", json{{"ok", false}, {"message", "quota"}}, "quota", ""},
      {"refused silently", json{{"ok", false}}, "EA 测评远程结果包尚未配置", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reply("/kovra/ea-library/viewpack-tickets", 200, json({{"data", c.pack}}).dump());
    const auto before = manager->next_id.load();
    const json e = failure("kovra_ea_library_open_remote_run", {{"run", run}});
    const std::string m = e["message"];
    EXPECT_EQ(m.rfind(c.message_start, 0), 0u) << m;
    // The service's own refusal is no verdict on a pack, so it has the general code and no detail.
    if (c.reason.empty()) {
      EXPECT_EQ(e["code"], "INTERNAL");
      EXPECT_FALSE(e.contains("detail"));
    } else {
      EXPECT_EQ(e["code"], "EA_LIBRARY.VIEWPACK_REJECTED");
      EXPECT_EQ(e["detail"], json({{"reason", c.reason}}));
      EXPECT_EQ(e["recoverable"], false);
    }
    // The refusal must not show the digest computed from the altered files.
    EXPECT_EQ(m.find(crypto::sha256_hex(tampered["files"].dump())), std::string::npos);
    EXPECT_EQ(manager->next_id.load(), before);  // the engine was not asked
  }

  // Refusals before any request.
  const auto count = requests().size();
  // Decided from the run alone. hasViewPack false outweighs a viewPack object that is present,
  // runId serves as well as id, and the number 7 does not count as an id.
  for (const auto& [bad, message] : std::vector<std::pair<json, std::string>>{
           {{{"runId", "r1"}, {"hasViewPack", false}, {"viewPack", json::object()}},
            "EA 测评 Run 尚未配置远程结果包，无法以远程只读方式打开"},
           {{{"id", 7}}, "EA 测评远程 Run 缺少 run id"},
           {{{"id", "r"}, {"revoked", true}, {"hasViewPack", true}},
            "该 EA 测评 Run 已被官方撤回，无法打开"}}) {
    EXPECT_EQ(failure("kovra_ea_library_open_remote_run", {{"run", bad}})["message"], message);
  }
  EXPECT_EQ(requests().size(), count);
}

TEST_F(EaLibrary, LinkDomainsAreTheMakersHostsAndTheVideoSitesUnlessTheSettingNamesOthers) {
  ASSERT_TRUE(start());
  setenv("KOVRA_DOWNLOAD_HOST", testing::kTestDownloadHost, 1);
  const json built_in = ok("kovra_ea_library_link_domains", json::object());
  const std::string site = built_in["siteDomain"];
  EXPECT_FALSE(site.empty());
  EXPECT_NE(std::string(testing::kTestApiHost).find(site), std::string::npos);
  EXPECT_EQ(built_in["domains"], json({site, testing::kTestDownloadHost, "youtube.com", "youtu.be",
                                       "bilibili.com", "b23.tv"}));
  // The setting replaces the list; blanks, leading dots, case and repeats are cleaned away.
  setenv("KOVRA_LINK_DOMAINS", " .Example.org ,video.test,example.org", 1);
  const json set = ok("kovra_ea_library_link_domains", json::object());
  // Cleared by hand because TearDown does not list these two variables.
  unsetenv("KOVRA_LINK_DOMAINS");
  unsetenv("KOVRA_DOWNLOAD_HOST");
  // Three entries come down to two, as .Example.org and example.org are the same once cleaned. The
  // setting leaves siteDomain alone.
  EXPECT_EQ(set["domains"], json({"example.org", "video.test"}));
  EXPECT_EQ(set["siteDomain"], site);
}

TEST_F(EaLibrary, RevocationInvalidatesWithdrawnAndVanishedRuns) {
  ASSERT_TRUE(start());
  struct Case {
    int status;
    std::string body;
    bool ok, exists, revoked, engine_called;
  };
  // A missing run (404) is reported as gone, not revoked, but the engine is still told. An
  // unreadable 200 changes nothing, and with 503 ok is false while exists stays true, so an outage
  // does not invalidate a cached run.
  const std::vector<Case> cases = {
      {200, R"({"data":{"run":{"revoked":true}}})", true, true, true, true},
      {404, "", true, false, false, true},
      {200, "not json", true, true, false, false},
      {503, "", false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Stored under the escaped and the plain path, so the reply is found in whichever form the
    // server looks it up.
    reply("/kovra/ea-library/runs/r%201", c.status, c.body);
    reply("/kovra/ea-library/runs/r 1", c.status, c.body);
    const auto before = manager->next_id.load();
    const json r = ok("kovra_ea_library_revocation_check", {{"runId", "r 1"}});
    EXPECT_EQ(r["ok"], c.ok);
    EXPECT_EQ(r["exists"], c.exists);
    EXPECT_EQ(r["revoked"], c.revoked);
    EXPECT_EQ(r["invalidated"], false);  // the echoing engine answers no verdict
    EXPECT_EQ(manager->next_id.load() - before, c.engine_called ? 1u : 0u);
    if (!c.ok) {
      EXPECT_EQ(r["status"], c.status);
    }
  }
}

TEST_F(EaLibrary, FullDatasetSyncStaysOffUnlessSwitchedOnAndChecksItsDigest) {
  const std::string off =
      "完整 EA 回测数据同步仅限本机运维/对拍环境；正式客户端只使用 viewPack 远程只读结果包";
  // Set but empty counts as off, and so does a word such as enabled that is not among the accepted
  // ones.
  for (const char* v : {"", "0", "off", "enabled"}) {
    setenv("KOVRA_EA_LIBRARY_ALLOW_FULL_DATASET_SYNC", v, 1);
    EXPECT_EQ(failure("kovra_ea_library_sync_run", {{"runId", "r"}})["message"], off);
  }
  EXPECT_TRUE(requests().empty());
  setenv("KOVRA_EA_LIBRARY_ALLOW_FULL_DATASET_SYNC", " TRUE ", 1);
  ASSERT_TRUE(start());
  const std::string dataset = R"({"trades":[{"symbol":"EURUSD"}]})";
  // Taken over the text exactly as served, since parsing and dumping again could change the bytes.
  const std::string digest = crypto::sha256_hex(dataset);
  reply("/dataset.json", 200, dataset);
  const auto manifest = [&](const std::string& url, const std::string& sha) {
    return json({{"data", {{"run", {{"id", "r"}, {"datasetUrl", url}, {"datasetSha256", sha}}}}}})
        .dump();
  };
  const std::string good_url =
      std::string("https://") + testing::kTestDownloadHost + kBase + "/dataset.json";
  reply("/kovra/ea-library/runs/r", 200, manifest(good_url, digest));
  const json cached = ok("kovra_ea_library_sync_run", {{"runId", "r"}});
  EXPECT_EQ(cached["method"], "ea_library.cache_run");
  EXPECT_EQ(cached["params"]["dataset_sha256"], digest);
  EXPECT_EQ(cached["params"]["dataset"], json::parse(dataset));

  // Sixty-four letters a have the form of a SHA-256 in hex, so that case gets as far as the
  // comparison; empty text is refused for its form. The other two have the right digest and fail
  // on their address.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {manifest(good_url, std::string(64, 'a')), "EA 回测数据 SHA256 校验失败: expected "},
      {manifest(good_url, ""), "EA 回测数据缺少有效的 SHA256 校验值"},
      {manifest(std::string("http://") + testing::kTestDownloadHost + "/d", digest),
       "EA 回测数据必须使用 HTTPS 下载地址"},
      {manifest(std::string("https://") + kForeignHost + "/d", digest),
       "EA 回测数据下载域名必须属于 kovra-test.example"},
  };
  for (const auto& [body, message] : bad) {
    SCOPED_TRACE(message);
    reply("/kovra/ea-library/runs/r", 200, body);
    const std::string m = failure("kovra_ea_library_sync_run", {{"runId", "r"}})["message"];
    EXPECT_EQ(m.rfind(message, 0), 0u) << m;
  }
}

TEST_F(EaLibrary, CachedRunsAreListedFromTheEnginesTableWhateverColumnsItHas) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((workspace() / "meta.sqlite").c_str(), &db), SQLITE_OK);
  // The table lacks columns such as ea_name and backtest_from, and cached_at has no type, so
  // SQLite keeps what is inserted there as it is.
  ASSERT_EQ(
      sqlite3_exec(db,
                   "CREATE TABLE ea_library_cached_runs (run_id TEXT, cached_at, "
                   "read_only INTEGER, meta_json TEXT);"
                   "INSERT INTO ea_library_cached_runs VALUES ('a', '2026-01-01', 0, '[1,2]');"
                   "INSERT INTO ea_library_cached_runs VALUES ('b', '2026-02-01', NULL, 'x');",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  const json runs = ok("kovra_ea_library_cached_runs", json::object())["runs"];
  ASSERT_EQ(runs.size(), 2u);
  // b comes first because its cached_at is later, although it was inserted second.
  EXPECT_EQ(runs[0]["run_id"], "b");
  // A NULL read_only is taken as true, and text that is not JSON gives an empty meta; a column the
  // table lacks reads as null or empty text, depending on the field.
  EXPECT_EQ(runs[0]["read_only"], true);
  EXPECT_EQ(runs[0]["meta"], json::object());
  EXPECT_EQ(runs[0]["backtest_from"], nullptr);
  EXPECT_EQ(runs[0]["ea_name"], "");
  EXPECT_EQ(runs[1]["read_only"], false);
  EXPECT_EQ(runs[1]["meta"], json::parse("[1,2]"));
  // With no column type the 5 stays an integer, unlike the dates stored as text above. One such
  // row fails the whole listing instead of being skipped.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO ea_library_cached_runs VALUES ('c', 5, 1, '{}');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string m = failure("kovra_ea_library_cached_runs", json::object())["message"];
  EXPECT_EQ(m.rfind("[STORAGE] 解析本地 EA 测评缓存失败: ", 0), 0u) << m;
}

}  // namespace
}  // namespace kovra
