// The application update check against the loopback fake update service: a signed newer release,
// the same or an older one, channels, time-outs and every rule's message.
#include <gtest/gtest.h>

#include <thread>

#include "app_update/app_update_files.hpp"
#include "app_update/app_update_manifest.hpp"
#include "support/update_service.hpp"

namespace kovra::commands {
namespace {

using namespace std::chrono_literals;

// Gives "" for success, so that one comparison can cover accepted and refused cases alike.
std::string message_of(const Result<void>& r) { return r ? "" : r.error().text; }

// Serves one manifest address on the loopback service and lets each test choose the answer through
// reply, status and delay. These are set before check_for_update() is called, since the handler
// reads them while the call waits. The queries received are kept, so that a test can also check
// what was asked.
class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The route is added before start(), so it is in place for the first request.
    service.server().Get("/wp-json/vesko-toolbox/v1/kovra/app-update",
                         [this](const httplib::Request& req, httplib::Response& res) {
                           // Handlers run on the server's own threads, so the list of queries is
                           // changed under the lock.
                           std::lock_guard lock(mu);
                           queries.push_back(req.params);
                           // The wait comes after the query is recorded, so a request the client
                           // gives up on is still counted.
                           if (delay.count() > 0) std::this_thread::sleep_for(delay);
                           res.status = status;
                           res.set_content(reply, "application/json");
                         });
    ASSERT_TRUE(service.start());
  }

  // The status goes back to 200 unless one is given, so an earlier error code does not carry over.
  // Bodies that are not valid JSON are put into reply directly.
  void answer(const nlohmann::json& manifest, int code = 200) {
    reply = manifest.dump();
    status = code;
  }

  testing::UpdateService service;
  std::mutex mu;
  std::vector<httplib::Params> queries;
  std::string reply;
  int status = 200;
  std::chrono::milliseconds delay{0};
};

TEST_F(UpdateCheckTest, FindsASignedNewerRelease) {
  auto m = service.release("1.0.132", "installer");
  // Changes the case of the digest after release() has signed the manifest. The check still
  // passes, because the signature is made over the lower-case form.
  m.sha256 = sidecar::ascii_lower(m.sha256);
  // Here the manifest is wrapped in data, while other tests send it bare; both forms are read.
  answer({{"data", testing::UpdateService::to_json(m)}});
  auto r = check_for_update(requested_channel(nlohmann::json("  stable ")));
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ((*r)["available"], true);
  EXPECT_EQ((*r)["latestVersion"], "1.0.132");
  EXPECT_EQ((*r)["currentVersion"], "1.0.131");
  EXPECT_EQ((*r)["message"], "发现新版本");
  EXPECT_EQ((*r)["notesMd"], *m.notes_md);
  // The length of the content "installer", nine bytes.
  EXPECT_EQ((*r)["sizeBytes"], 9);
  // The page reads the record in this order.
  std::vector<std::string> keys;
  // Iteration must give the order of insertion, so the record has to be an ordered json: a plain
  // one would sort its keys and begin with available.
  for (auto it = r->begin(); it != r->end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"currentVersion", "latestVersion", "available", "channel",
                                      "pubDate", "notesMd", "sizeBytes", "sha256", "url", "keyId",
                                      "signedAt", "signature", "mandatory", "message"}));
  ASSERT_EQ(queries.size(), 1u);
  // The whole set is compared, so an added parameter fails just as a missing one does. The channel
  // arrives without the blanks it was typed with.
  const httplib::Params want = {
      {"appId", "kovra"}, {"platform", "linux-x64"}, {"channel", "stable"}, {"current", "1.0.131"}};
  EXPECT_EQ(queries[0], want);
}

TEST_F(UpdateCheckTest, NotesAreOutsideTheSignatureButMandatoryIsNot) {
  auto m = service.release("2.0.0", "installer");
  // Not signed again after the edit, on purpose. The changed notes pass first, so the failure
  // further down can only come from mandatory.
  m.notes_md = "changed";
  answer(testing::UpdateService::to_json(m));
  EXPECT_TRUE(check_for_update("stable"));
  m.mandatory = true;
  answer(testing::UpdateService::to_json(m));
  EXPECT_EQ(check_for_update("stable").error().text, "app-update 清单签名校验失败");
}

TEST_F(UpdateCheckTest, SameOrOlderVersionIsNotAnUpdate) {
  // 1.0.99 is older because 99 is less than 131 as a number; compared as text it would look newer.
  for (const char* v : {"1.0.131", "1.0.99"}) {
    answer(testing::UpdateService::to_json(service.release(v, "x")));
    auto r = check_for_update("stable");
    ASSERT_TRUE(r) << r.error().text;
    EXPECT_EQ((*r)["available"], false) << v;
    // The service's version is reported even when it is no update, unlike the null given when
    // nothing is published.
    EXPECT_EQ((*r)["latestVersion"], v);
    EXPECT_EQ((*r)["message"], "当前已经是最新版本");
  }
}

TEST_F(UpdateCheckTest, ServiceAnswers) {
  const auto signed_json = testing::UpdateService::to_json(service.release("1.0.132", "x"));
  struct Case {
    std::string body;
    int status;
    std::string message;  // empty: nothing published
  };
  // 404 and 204 mean nothing is published, but a redirect is an error and is not followed. The
  // body of 65,537 blanks is one byte over the limit of 65,536. A data field that is null is a bad
  // manifest, not an absent one. A leading byte order mark is skipped, so the last row passes.
  const Case cases[] = {
      {"", 404, ""},
      {"", 204, ""},
      {"", 302, "更新服务返回异常: HTTP 302"},
      {"", 500, "更新服务返回异常: HTTP 500"},
      {"", 200, "更新清单解析失败: "},
      {std::string(65'537, ' '), 200, "更新清单响应超过大小限制: 65536 bytes"},
      {"\xff\xfe", 200, "更新清单响应不是有效 UTF-8"},
      {R"({"data": null})", 200, "更新清单字段无效: invalid type: null"},
      {R"({"version": "1.0.132"})", 200, "更新清单字段无效: missing field `url`"},
      {"\xef\xbb\xbf" + signed_json.dump(), 200, "ok"},
  };
  for (const auto& c : cases) {
    reply = c.body;
    status = c.status;
    auto r = check_for_update("stable");
    if (c.message.empty()) {
      ASSERT_TRUE(r) << c.status << r.error().text;
      EXPECT_EQ((*r)["available"], false);
      EXPECT_TRUE((*r)["latestVersion"].is_null());
      EXPECT_EQ((*r)["message"], "当前已经是最新版本");
    } else if (c.message == "ok") {
      EXPECT_TRUE(r) << r.error().text;
    } else {
      ASSERT_FALSE(r) << c.body;
      EXPECT_EQ(r.error().kind, ErrorCode::Internal);
      // rfind() from position 0 tests for a prefix; the messages may go on with details that are
      // not fixed here.
      EXPECT_EQ(r.error().text.rfind(c.message, 0), 0u) << r.error().text;
    }
  }
  reply = "";
  status = 200;
  auto empty = check_for_update("stable");
  // An empty body is named as <empty> in the quoted fragment, so the message does not break off
  // after the colon.
  EXPECT_NE(empty.error().text.find("，原始响应片段: <empty>"), std::string::npos);
}

TEST_F(UpdateCheckTest, ChannelsMustMatch) {
  // Null, blanks and the Chinese name all mean stable. Other names are trimmed but keep their
  // case, so "Beta" is not turned into "beta".
  EXPECT_EQ(requested_channel(nullptr), "stable");
  EXPECT_EQ(requested_channel("  "), "stable");
  EXPECT_EQ(requested_channel("稳定"), "stable");
  EXPECT_EQ(requested_channel(" beta "), "beta");
  EXPECT_EQ(requested_channel("Beta"), "Beta");
  auto m = service.release("1.0.132", "x");
  m.channel = "beta";
  // The channel is part of what is checked, so the manifest is signed again after the change; the
  // refusal below is then about the channel alone.
  service.sign(m);
  answer(testing::UpdateService::to_json(m));
  EXPECT_EQ(check_for_update("Beta").error().text, "更新清单频道不匹配: 请求 Beta，返回 beta");
  EXPECT_TRUE(check_for_update("beta"));
  // Request and manifest now agree, so this refusal comes from the rule on the manifest's own
  // channel and not from the comparison.
  m.channel = "Beta";
  service.sign(m);
  answer(testing::UpdateService::to_json(m));
  EXPECT_EQ(check_for_update("Beta").error().text, "更新清单频道无效");
}

TEST_F(UpdateCheckTest, TimeOut) {
  // Well above the 300 ms allowed below, so the client gives up while the handler is still
  // waiting.
  delay = 1500ms;
  answer(testing::UpdateService::to_json(service.release("1.0.132", "x")));
  EXPECT_EQ(check_for_update("stable", 300ms).error().text, "检查更新超时，请稍后重试");
}

TEST_F(UpdateCheckTest, ConnectionRefused) {
  // Sends the connection to port 1 on the loopback address, where no server is expected to listen.
  // It is set in the test body, after SetUp() has started the service, and the last argument
  // replaces any value already there.
  setenv("KOVRA_HTTP_CONNECT_TO", "api.kovra-test.example:443:127.0.0.1:1", 1);
  auto r = check_for_update("stable");
  EXPECT_EQ(r.error().text.rfind("连接更新服务失败: ", 0), 0u) << r.error().text;
}

TEST(UpdateManifestRules, EveryRuleHasItsMessage) {
  testing::UpdateService service;
  // A valid, signed manifest. Each case copies it and breaks one thing, so the message can be
  // traced to that edit.
  const auto base = service.release("1.0.132", "installer");
  using Edit = std::function<void(AppUpdateManifest&)>;
  const std::string host = testing::kTestDownloadHost;
  // The returned edit runs long after the argument has gone, so it must hold its own copy of the
  // text and not a reference.
  auto url = [&](const std::string& u) { return [u](AppUpdateManifest& m) { m.url = u; }; };
  // The edits are not signed again, so getting a rule's own message shows that the rule is tested
  // before the signature. The limits are tried from just outside: a digest of 63 or 65 characters,
  // and a size of 209,715,201, one byte over 200 MiB. A patch number of twenty nines has the right
  // format but does not fit in 64 bits, hence its separate message. A date without a time zone is
  // refused.
  const std::vector<std::pair<Edit, std::string>> cases = {
      {[](auto& m) { m.version = "v1.0.132"; }, "更新版本号必须使用 MAJOR.MINOR.PATCH 数字格式"},
      {[](auto& m) { m.version = "1.0"; }, "更新版本号必须使用 MAJOR.MINOR.PATCH 数字格式"},
      {[](auto& m) { m.version = "1.0.132.1"; }, "更新版本号必须使用 MAJOR.MINOR.PATCH 数字格式"},
      {[](auto& m) { m.version = "1.0.132-beta"; },
       "更新版本号必须使用 MAJOR.MINOR.PATCH 数字格式"},
      {[](auto& m) { m.version = " 1.0.132"; }, "更新清单版本号无效"},
      {[](auto& m) { m.version = std::string(33, '1'); }, "更新清单版本号无效"},
      {[](auto& m) { m.version = "1.0.99999999999999999999"; }, "更新版本号数值超出范围"},
      {[](auto& m) { m.sha256.pop_back(); }, "更新清单中的 SHA256 无效"},
      {[](auto& m) { m.sha256 += "a"; }, "更新清单中的 SHA256 无效"},
      {[](auto& m) { m.sha256 += " "; }, "更新清单中的 SHA256 含多余空白"},
      {[](auto& m) { m.size_bytes.reset(); }, "更新清单缺少安装包大小"},
      {[](auto& m) { m.size_bytes = 0; }, "更新安装包大小异常: 0 bytes"},
      {[](auto& m) { m.size_bytes = 209'715'201; }, "更新安装包大小异常: 209715201 bytes"},
      {[](auto& m) { m.channel = "Beta"; }, "更新清单频道无效"},
      {[](auto& m) { m.channel = ""; }, "更新清单频道无效"},
      {[](auto& m) { m.pub_date.reset(); }, "更新清单缺少 pubDate"},
      {[](auto& m) { m.pub_date = "2026-06-08"; }, "更新清单 pubDate 格式无效"},
      {[](auto& m) { m.pub_date = "2026-06-08T10:00:00"; }, "更新清单 pubDate 格式无效"},
      {url("https://" + host + ":8443/kovra-app/a.deb"),
       "更新下载地址不能包含凭据、非标准端口、查询参数或片段"},
      {url("https://u@" + host + "/kovra-app/a.deb"),
       "更新下载地址不能包含凭据、非标准端口、查询参数或片段"},
      {url("https://" + host + "/kovra-app/a.deb?x=1"),
       "更新下载地址不能包含凭据、非标准端口、查询参数或片段"},
      {url("https://" + host + "/kovra-app/a.deb#f"),
       "更新下载地址不能包含凭据、非标准端口、查询参数或片段"},
      {url("http://" + host + "/kovra-app/a.deb"), "更新下载地址必须使用 HTTPS"},
      {url("https://evil.example/kovra-app/a.deb"), "更新下载地址必须使用官方云储存域名"},
      {url("https://" + host + "/other/a.deb"), "更新安装包必须位于官方云储存目录"},
      {url("https://" + host + "/kovra-app/sub/a.deb"),
       "更新安装包 URL 必须直接指向官方目录下的 ASCII 文件名"},
      {url("https://" + host + "/kovra-app/a%20b.deb"),
       "更新安装包 URL 必须直接指向官方目录下的 ASCII 文件名"},
      {url("https://" + host + "/kovra-app/"),
       "更新安装包 URL 必须直接指向官方目录下的 ASCII 文件名"},
      {url("https://" + host + "/kovra-app/a.msi"), "更新下载地址必须指向 deb 安装包"},
      {url("/kovra-app/a.deb"), "更新下载地址无效: relative URL without a base"},
      {url(" https://" + host + "/kovra-app/a.deb"), "更新下载地址格式无效"},
      {[](auto& m) { m.signature.reset(); }, "app-update 清单缺少发布签名"},
      {[](auto& m) { m.mandatory = true; }, "app-update 清单签名校验失败"},
  };
  for (const auto& [edit, message] : cases) {
    auto m = base;
    edit(m);
    EXPECT_EQ(message_of(validate_update_manifest(m)), message) << message;
  }
  // Accepted forms: an upper-case digest (signed in lower case), port 443, an upper-case host
  // and folder, the largest size.
  const std::vector<Edit> accepted = {
      [](auto& m) {
        // toupper() is undefined for negative values, which a plain char can hold, so the
        // character goes through unsigned char.
        for (auto& c : m.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      },
      url("https://" + host + ":443/kovra-app/kovra-setup.deb"),
      url("https://DOWNLOAD.kovra-test.example/KOVRA-APP/Setup.DEB"),
      [](auto& m) { m.size_bytes = 209'715'200; },
      [](auto& m) { m.pub_date = "2026-06-08 02:00:00z"; },
  };
  for (const auto& edit : accepted) {
    auto m = base;
    edit(m);
    // Needed because the edits touch signed fields; without a new signature they would fail for
    // that and say nothing about the form itself.
    service.sign(m);
    EXPECT_EQ(message_of(validate_update_manifest(m)), "") << m.url << " " << m.sha256;
  }
}

TEST(UpdateVersions, CompareNumerically) {
  EXPECT_EQ(*compare_update_versions("1.0.1310", "1.0.131"), 1);
  // Parts are compared as numbers, so a leading zero makes no difference.
  EXPECT_EQ(*compare_update_versions("01.0.131", "1.0.131"), 0);
  // The first part that differs decides: 1 is less than 2, and the 131 at the end no longer
  // counts.
  EXPECT_EQ(*compare_update_versions("1.0.131", "2.0.0"), -1);
  // The manifest's version must be higher than the running one, here 1.0.131; an equal one is
  // refused, so the same release cannot be installed over itself.
  EXPECT_EQ(message_of(ensure_upgrade_version("1.0.131")),
            "拒绝安装非升级版本: 当前 1.0.131，清单 1.0.131");
  EXPECT_EQ(message_of(ensure_upgrade_version("1.0.132")), "");
  // A version that cannot be read reports its format error and not a failed comparison.
  EXPECT_EQ(message_of(ensure_upgrade_version("x")),
            "更新版本号必须使用 MAJOR.MINOR.PATCH 数字格式");
}

TEST(UpdateFiles, NamesAndHashes) {
  EXPECT_EQ(installer_file_name("1.0.132"), "kovra-1.0.132-setup.deb");
  EXPECT_EQ(receipt_path_for_version("/u", "1.0.132"), "/u/kovra-1.0.132-setup.receipt.json");
  // Each character that does not fit becomes one underscore: the blank, the slash and the Chinese
  // character, which counts once despite its three bytes. Without the slash, a version cannot add
  // a folder to the path.
  EXPECT_EQ(installer_file_name("1 0/新"), "kovra-1_0__-setup.deb");
  // The leading blank is not trimmed away, so two different version texts do not share one file
  // name.
  EXPECT_NE(installer_file_name(" 1.0.132"), installer_file_name("1.0.132"));
  testing::TempDir dir;
  testing::write_file(dir.path() / "empty", "");
  // The well-known SHA-256 of no input: an empty file has a hash, while a missing one is an error.
  EXPECT_EQ(*hash_file_sha256(dir.path() / "empty"),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hash_file_sha256(dir.path() / "missing").error().kind, ErrorCode::IoUnknown);
  unsetenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  // Copied before unsetenv(), as the pointer from getenv() may no longer be valid afterwards.
  const std::string saved = home ? home : "";
  // The folder is found through XDG_DATA_HOME or HOME, so both must be gone for the error to
  // appear.
  unsetenv("HOME");
  EXPECT_EQ(updates_folder().error().text, "无法定位 LocalAppData 目录");
  // Puts HOME back for the tests that run later in the same process.
  if (!saved.empty()) setenv("HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace kovra::commands
