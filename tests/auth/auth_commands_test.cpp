// The web-account commands against the fake account service: sign-in and what it stores, every
// mapped error, renewal (on expiry, on a refused token, racing a sign-out) and sign-out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "account_fixture.hpp"
#include "auth/credentials_file.hpp"
#include "crypto/base64url.hpp"
#include "platform/protected_storage.hpp"

namespace kovra {
namespace {

using nlohmann::json;
using Kind = CommandOutcome::Kind;

class AuthCommands : public testing::AccountFixture {
 protected:
  json value(const CommandOutcome& out) { return out.value.to_json(); }
  // A stored session of the given tokens and expiry, loaded as at start.
  void store(const std::string& jwt, const std::string& refresh,
             std::optional<std::string> expires_at) {
    auth::AuthCredentials c;
    c.jwt = jwt;
    c.refresh_token = refresh;
    c.device_id = "kovra-device-1";
    c.expires_at = std::move(expires_at);
    ASSERT_TRUE(auth::save_auth_credentials(session_file(), c));
    reload();
  }
  static mode_t mode_of(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
  }
};

TEST_F(AuthCommands, SignInSendsTheBodyAndStoresTheSessionSealed) {
  setenv("COMPUTERNAME", "DESK-7", 1);
  setenv("USERNAME", " ana ", 1);
  const auto out = sign_in();
  unsetenv("COMPUTERNAME");
  unsetenv("USERNAME");
  ASSERT_EQ(out.kind, Kind::Success) << out.value.dump();
  const json view = value(out);
  EXPECT_EQ(view["authenticated"], true);
  EXPECT_EQ(view["user"]["nickname"], "小明");
  EXPECT_TRUE(view["message"].is_null());
  // Members in their order, the user's profile whole, no token.
  EXPECT_TRUE(
      out.value.dump().starts_with(R"({"authenticated":true,"user":{"id":42,"username":"trader")"));
  EXPECT_EQ(out.value.dump().find("access-"), std::string::npos);

  const auto sent = service.requests("/sso/login");
  ASSERT_EQ(sent.size(), 1u);
  const std::string device = view["deviceId"];
  EXPECT_TRUE(device.starts_with("kovra-") && device.size() == 42) << device;
  EXPECT_EQ(sent[0].body, R"({"username":"trader","password":")" + service.password +
                              R"(","deviceId":")" + device +
                              R"(","deviceName":"DESK-7/ ana ","appVersion":"1.0.131"})");
  EXPECT_TRUE(sent[0].authorization.empty());

  // The file: the envelope with its label, the data sealed (no token inside, in any form), mode
  // 0600; the key outside the workspace, its folder 0700 and file 0600.
  const json file = json::parse(testing::read_file(session_file()));
  EXPECT_EQ(file["version"], 2);
  EXPECT_EQ(file["protected"], "windows-dpapi-user");
  EXPECT_EQ(mode_of(session_file()), 0600u);
  const auto key = platform::protection_key_file();
  ASSERT_TRUE(key);
  EXPECT_EQ(mode_of(*key), 0600u);
  EXPECT_EQ(mode_of(key->parent_path()), 0700u);
  EXPECT_FALSE(key->string().starts_with(workspace().string()));

  // A restart reads it back.
  reload();
  EXPECT_EQ(account().snapshot().user_id, 42u);
  EXPECT_EQ(value(run("kovra_auth_state", json::object()))["authenticated"], true);
}

TEST_F(AuthCommands, SignInFailuresCarryTheirMessagesAndStoreNothing) {
  struct Case {
    int status;
    std::string body;
    std::string code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {401, R"({"code":"X","message":"other"})", "AUTH.REQUIRED", "网站账号或密码不正确"},
      {403, R"({"code":"AUTH.WRONG_PASSWORD","message":"x"})", "INTERNAL",
       "授权服务器返回异常: 网站账号或密码不正确"},
      {500, R"({"message":"busy"})", "INTERNAL", "授权服务器返回异常: HTTP 500 busy"},
      {500, R"({"code":"X1","message":"  "})", "INTERNAL",
       "授权服务器返回异常: 授权服务器拒绝了本次请求 (X1)"},
      {502, "bad\r\ngateway", "INTERNAL", "授权服务器返回异常: HTTP 502 bad  gateway"},
      {503, "", "INTERNAL", "授权服务器返回异常: HTTP 503"},
      {200, R"({"data":{"jwt":"   "}})", "INTERNAL", "授权响应缺少登录令牌"},
      {200, R"({"jwt":"a","user":null})", "INTERNAL",
       "授权响应解析失败: invalid type: null, expected a map"},
      {200, R"({"jwt":"a","token":"b"})", "INTERNAL", "授权响应解析失败: duplicate field `jwt`"},
      {200, R"({"jwt":"a","expiresIn":-1})", "INTERNAL",
       "授权响应解析失败: invalid type: integer, expected u64 for `expiresIn`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    service.queue("/sso/login", c.status, c.body);
    const auto out = sign_in();
    ASSERT_EQ(out.kind, Kind::CommandFailure);
    EXPECT_EQ(value(out)["code"], c.code);
    EXPECT_EQ(value(out)["message"], c.message);
    EXPECT_FALSE(auth::signed_in(account().snapshot()));
  }
  // Not JSON at all.
  service.queue("/sso/login", 200, "<html>");
  const auto bad = sign_in();
  EXPECT_TRUE(value(bad)["message"].get<std::string>().starts_with("授权服务器 JSON 解析失败: "));
  // A blank user name or an empty password: nothing is sent.
  const auto before = service.requests("/sso/login").size();
  for (const json& p :
       {json{{"username", "   "}, {"password", "x"}}, json{{"username", "u"}, {"password", ""}}}) {
    const auto out = run("kovra_auth_login", {{"payload", p}});
    EXPECT_EQ(value(out)["code"], "RPC.INVALID_PARAMS");
    EXPECT_EQ(value(out)["message"], "[RPC.INVALID_PARAMS] 请输入网站账号和密码");
  }
  EXPECT_EQ(service.requests("/sso/login").size(), before);
  // A password of blanks is sent as typed.
  service.password = "   ";
  EXPECT_EQ(sign_in().kind, Kind::Success);
}

TEST_F(AuthCommands, ADueSessionIsRenewedAndAFailedRenewalLeavesItAsItWas) {
  store("old-access-Qm4", "old-refresh-Wd9", "2020-01-01T00:00:00+00:00");
  const auto out = run("kovra_auth_refresh", json::object());
  ASSERT_EQ(out.kind, Kind::Success) << out.value.dump();
  const auto sent = service.requests("/sso/refresh");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(
      sent[0].body,
      R"({"deviceId":"kovra-device-1","device_id":"kovra-device-1","refreshToken":"old-refresh-Wd9","refresh_token":"old-refresh-Wd9"})");
  const auto renewed = account().snapshot();
  EXPECT_TRUE(renewed.jwt.starts_with("access-"));
  EXPECT_TRUE(renewed.refresh_token.starts_with("refresh-"));
  reload();
  EXPECT_EQ(account().snapshot().jwt, renewed.jwt);  // stored as well

  // 401 on renewal: the command fails, the state view carries the message, nothing changes.
  store("old-access-Qm4", "old-refresh-Wd9", "2020-01-01T00:00:00+00:00");
  service.queue("/sso/refresh", 401, "{}");
  const auto failed = run("kovra_auth_refresh", json::object());
  EXPECT_EQ(value(failed)["code"], "AUTH.REQUIRED");
  EXPECT_EQ(value(failed)["message"], "登录已过期，请重新登录");
  service.queue("/sso/refresh", 500, R"({"message":"down"})");
  const json state = value(run("kovra_auth_state", json::object()));
  EXPECT_EQ(state["authenticated"], true);
  EXPECT_EQ(state["message"], "[INTERNAL] 刷新授权失败: 授权服务器返回异常: HTTP 500 down");
  EXPECT_EQ(account().snapshot().jwt, "old-access-Qm4");
  reload();
  EXPECT_EQ(account().snapshot().jwt, "old-access-Qm4");

  // A token valid for more than five minutes is not renewed; without an expiry it is whenever a
  // refresh token is held.
  store("fresh-Aa1", "r-Bb2", auth::expires_at_from_now(301));
  EXPECT_EQ(*account().fresh_session(), std::optional<std::string>("fresh-Aa1"));
  store("fresh-Aa1", "r-Bb2", std::nullopt);
  EXPECT_TRUE(account().fresh_session()->value().starts_with("access-"));
}

TEST_F(AuthCommands, SignOutDuringARenewalWins) {
  store("old-access-Qm4", "old-refresh-Wd9", "2020-01-01T00:00:00+00:00");
  service.hold_refresh();
  std::thread renewal([&] { run("kovra_auth_refresh", json::object()); });
  ASSERT_TRUE(service.wait_for_refresh());
  CommandOutcome signed_out;
  std::thread sign_out([&] { signed_out = run("kovra_auth_logout", json::object()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  service.release_refresh();
  renewal.join();
  sign_out.join();
  EXPECT_EQ(value(signed_out)["authenticated"], false);
  EXPECT_EQ(value(signed_out)["message"], "已退出登录");
  EXPECT_EQ(value(signed_out)["deviceId"], "kovra-device-1");
  EXPECT_FALSE(auth::signed_in(account().snapshot()));
  EXPECT_FALSE(std::filesystem::exists(session_file()));
  reload();
  EXPECT_FALSE(auth::signed_in(account().snapshot()));
  // Already signed out: still succeeds; the engine is stopped.
  EXPECT_EQ(run("kovra_auth_logout", json::object()).kind, Kind::Success);
  EXPECT_EQ(sidecar::read_sidecar_state(*manager), sidecar::SidecarStatus::Stopped);
}

TEST_F(AuthCommands, RenewalsRunOneAtATime) {
  store("old-access-Qm4", "old-refresh-Wd9", "2020-01-01T00:00:00+00:00");
  std::vector<std::thread> callers;
  std::vector<std::string> tokens(4);
  for (std::size_t i = 0; i < tokens.size(); ++i)
    callers.emplace_back([&, i] { tokens[i] = account().fresh_session()->value_or(""); });
  for (auto& t : callers) t.join();
  EXPECT_EQ(service.requests("/sso/refresh").size(), 1u);
  for (const auto& t : tokens) EXPECT_EQ(t, tokens[0]);
}

TEST_F(AuthCommands, StoredFilesOfEveryKind) {
  // In the clear: loaded and sealed at once.
  testing::write_file(session_file(), R"({"jwt":"clear-Jw7","refreshToken":"r","userId":7})");
  reload();
  EXPECT_EQ(account().snapshot().user_id, 7u);
  EXPECT_EQ(json::parse(testing::read_file(session_file()))["protected"], "windows-dpapi-user");
  EXPECT_EQ(testing::read_file(session_file()).find("clear-Jw7"), std::string::npos);
  reload();
  EXPECT_EQ(account().snapshot().jwt, "clear-Jw7");

  // Another label or version: read as a record (the empty session) and rewritten.
  testing::write_file(session_file(), R"({"version":1,"protected":"x","data":"abc"})");
  reload();
  EXPECT_FALSE(auth::signed_in(account().snapshot()));
  EXPECT_EQ(json::parse(testing::read_file(session_file()))["version"], 2);

  // Damaged sealed data, or data sealed under another key: signed out, file unchanged.
  const std::string damaged = R"({"version":2,"protected":"windows-dpapi-user","data":"AAAA"})";
  testing::write_file(session_file(), damaged);
  reload();
  EXPECT_FALSE(auth::signed_in(account().snapshot()));
  EXPECT_EQ(testing::read_file(session_file()), damaged);

  // Bytes that are not UTF-8 stop the start.
  testing::write_file(session_file(), "\xff\xfe{}");
  EXPECT_FALSE(auth::load_auth_client(workspace()));
}

TEST_F(AuthCommands, WhatIsNoRegularFileInPlaceOfTheSessionFailsTheStartAtOnce) {
  namespace fs = std::filesystem;
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(session_file().c_str(), 0600), 0); }},
      {"a folder", [&] { fs::create_directories(session_file()); }},
      {"a link",
       [&] {
         testing::write_file(workspace() / "elsewhere.json", R"({"jwt":"x"})");
         fs::create_symlink(workspace() / "elsewhere.json", session_file());
       }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(session_file());
    make();
    // Opening a FIFO for reading waits for a writer: the start must not.
    auto started =
        std::async(std::launch::async, [&] { return auth::load_auth_client(workspace()); });
    if (started.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      std::ofstream(session_file()) << "{}";  // frees the reader so the test can end
      FAIL() << "the start waits on the session file";
    }
    const auto client = started.get();
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().kind, ErrorCode::IoUnknown);
    EXPECT_TRUE(client.error().text.starts_with("cannot read wp_pro_auth.json: "))
        << client.error().text;
  }
  fs::remove_all(session_file());
}

TEST_F(AuthCommands, ASessionFileOpenedToOthersIsMadePrivateAgain) {
  ASSERT_EQ(sign_in().kind, Kind::Success);
  std::filesystem::permissions(
      session_file(), std::filesystem::perms::group_read | std::filesystem::perms::others_read,
      std::filesystem::perm_options::add);
  ASSERT_EQ(mode_of(session_file()), 0644u);
  reload();
  EXPECT_TRUE(auth::signed_in(account().snapshot()));
  EXPECT_EQ(mode_of(session_file()), 0600u);
}

// Damage to the data key leaves no session to read; it must not lock sign-in out: the damaged
// file is kept aside, a new key made, and the user told once.
TEST_F(AuthCommands, ADamagedKeyIsSetAsideAndSignInWorksAgain) {
  namespace fs = std::filesystem;
  const fs::path key = *platform::protection_key_file();
  const std::vector<std::pair<std::string, std::function<void()>>> damages = {
      {"cut to 16 bytes", [&] { fs::resize_file(key, 16); }},
      {"emptied", [&] { fs::resize_file(key, 0); }},
      {"grown", [&] { fs::resize_file(key, 64); }},
      {"readable by others",
       [&] { fs::permissions(key, fs::perms::others_read, fs::perm_options::add); }},
      {"a FIFO",
       [&] {
         fs::remove(key);
         ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0);
       }},
      {"a folder",
       [&] {
         fs::remove(key);
         fs::create_directories(key);
       }},
      {"a link",
       [&] {
         fs::rename(key, key.parent_path() / "moved.key");
         fs::create_symlink(key.parent_path() / "moved.key", key);
       }},
  };
  std::size_t kept = 0;
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    ASSERT_EQ(sign_in().kind, Kind::Success);
    damage();
    reload();  // the start itself goes on, signed out
    EXPECT_FALSE(auth::signed_in(account().snapshot()));
    const auto out = sign_in();
    ASSERT_EQ(out.kind, Kind::Success) << out.value.dump();
    ++kept;
    const fs::path aside =
        key.parent_path() / (kept == 1 ? std::string("local-secret.key.damaged")
                                       : "local-secret.key_" + std::to_string(kept) + ".damaged");
    EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << aside;
    EXPECT_EQ(fs::file_size(key), 32u);
    EXPECT_EQ(mode_of(key), 0600u);
    // Told once, in the first view after the repair, then no more.
    const json told = value(out)["message"];
    ASSERT_TRUE(told.is_string()) << "the sign-in's view tells it";
    EXPECT_TRUE(told.get<std::string>().starts_with("本机数据保护密钥已损坏，已另存为 " +
                                                    aside.filename().string()))
        << told;
    EXPECT_EQ(value(out)["notices"], json::parse(R"([{"code":"PROTECT.KEY_REPLACED","detail":")" +
                                                 aside.filename().string() + R"("}])"));
    const json next = value(run("kovra_auth_state", json::object()));
    EXPECT_TRUE(next["message"].is_null());
    EXPECT_EQ(next["notices"], json::array());
    reload();
    EXPECT_TRUE(auth::signed_in(account().snapshot()));
  }
  EXPECT_EQ(fs::file_size(key.parent_path() / "local-secret.key.damaged"), 16u);
}

TEST_F(AuthCommands, AKeyFolderOpenToOthersIsClosedAgainOrRefusedWithAReason) {
  namespace fs = std::filesystem;
  const fs::path key = *platform::protection_key_file();
  const fs::path folder = key.parent_path();
  ASSERT_EQ(sign_in().kind, Kind::Success);
  fs::permissions(folder, fs::perms::all);
  reload();
  EXPECT_TRUE(auth::signed_in(account().snapshot())) << "the key itself is intact";
  EXPECT_EQ(mode_of(folder), 0700u);
  // The repair at start is told in the first view after it, by code and in words, then no more.
  const json tightened = json::parse(R"([{"code":"PROTECT.KEY_FOLDER_TIGHTENED","detail":"777"}])");
  const json first = value(run("kovra_auth_state", json::object()));
  EXPECT_EQ(first["notices"], tightened);
  EXPECT_TRUE(first["message"].get<std::string>().starts_with(
      "本机数据保护密钥文件夹 Kovra/protect 曾对其他用户开放（权限 777）"))
      << first["message"];
  EXPECT_EQ(value(run("kovra_auth_state", json::object()))["notices"], json::array());
  fs::permissions(folder, fs::perms::all);
  const auto again = sign_in();
  EXPECT_EQ(again.kind, Kind::Success);
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(value(again)["notices"], tightened);

  // A folder that is not one, or another user's, is not ours to repair: the page says why.
  const auto refused = [&](const std::string& reason, const std::string& reason_code) {
    const auto out = sign_in();
    ASSERT_EQ(out.kind, Kind::CommandFailure);
    EXPECT_EQ(value(out)["code"], "PROTECT.KEY_FOLDER");
    EXPECT_EQ(value(out)["detail"], json({{"reason", reason_code}})) << value(out);
    EXPECT_TRUE(value(out)["message"].get<std::string>().starts_with(
        "本机敏感数据保护失败: 密钥文件夹 Kovra/protect " + reason))
        << value(out)["message"];
  };
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
    refused("属于其他用户", "another_user");
    ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0);
  }
  fs::rename(folder, folder.parent_path() / "protect.away");
  testing::write_file(folder, "not a folder");
  refused("不是文件夹", "not_a_folder");
  fs::remove(folder);
  fs::rename(folder.parent_path() / "protect.away", folder);
  EXPECT_EQ(sign_in().kind, Kind::Success);
}

// A byte-order mark is not white space before a JSON value: a file that begins with one is
// neither an envelope nor a record, reads as signed out and is sealed again at once.
TEST_F(AuthCommands, AByteOrderMarkBeforeTheSessionReadsAsSignedOut) {
  auth::AuthCredentials c;
  c.jwt = "sealed-Jw7";
  ASSERT_TRUE(auth::save_auth_credentials(session_file(), c));
  const std::string sealed = testing::read_file(session_file());
  const std::string clear = R"({"jwt":"clear-Jw7","refreshToken":"r"})";
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string text;
    bool signed_in;
    bool rewritten;
  };
  const Case cases[] = {
      {"mark + clear session", bom + clear, false, true},
      {"mark + sealed session", bom + sealed, false, true},
      {"clear session", clear, true, true},
      {"sealed session", sealed, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testing::write_file(session_file(), k.text);
    reload();
    EXPECT_EQ(auth::signed_in(account().snapshot()), k.signed_in);
    const std::string now = testing::read_file(session_file());
    EXPECT_EQ(now != k.text, k.rewritten);
    EXPECT_EQ(json::parse(now)["protected"], "windows-dpapi-user");
    EXPECT_FALSE(now.starts_with(bom));
    reload();  // what was sealed is what was read
    EXPECT_EQ(auth::signed_in(account().snapshot()), k.signed_in);
  }
}

TEST_F(AuthCommands, TheStartRemovesTheClearTextKeyFileAndLoadsTheSession) {
  testing::write_file(workspace() / "glm_api_key.json", R"({"apiKey":"sk-legacy"})");
  const auto state =
      build_app_state(std::make_shared<testing::NullHandle>(), WorkspaceChoice{workspace()});
  ASSERT_TRUE(state);
  EXPECT_FALSE(std::filesystem::exists(workspace() / "glm_api_key.json"));
  ASSERT_TRUE((*state)->auth);
  EXPECT_FALSE(auth::signed_in((*state)->auth->snapshot()));
}

TEST(SessionTimes, ParseAndWrite) {
  using auth::parse_session_time;
  const auto day = parse_session_time("2030-03-01");
  ASSERT_TRUE(day);
  EXPECT_EQ(auth::format_session_time(*day), "2030-03-01T23:59:59+00:00");
  EXPECT_EQ(auth::format_session_time(*parse_session_time(" 2030-03-01t10:00:00.5+02:00 ")),
            "2030-03-01T08:00:00.500+00:00");
  EXPECT_EQ(auth::format_session_time(*parse_session_time("2030-03-01 10:00:00.000123Z")),
            "2030-03-01T10:00:00.000123+00:00");
  for (const char* bad : {"soon", "", "2030-02-30", "2030-03-01T10:00", "2030-03-01T10:00:00"})
    EXPECT_FALSE(parse_session_time(bad)) << bad;
  EXPECT_FALSE(auth::expires_at_from_now(0));
  EXPECT_EQ(*auth::expires_at_from_now(UINT64_MAX), "9999-12-31T23:59:59+00:00");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

TEST(ProtectedStorage, SealsUnderTheUsersKeyBoundToItsEntropy) {
  testing::TempDir home;
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  setenv("KOVRA_SECRET_SERVICE", "off", 1);
  // Nothing to open before a key exists, and opening never makes one.
  EXPECT_FALSE(platform::unprotect_bytes(platform::Bytes(64, 1), "e"));
  EXPECT_FALSE(std::filesystem::exists(*platform::protection_key_file()));

  const auto sealed = platform::protect_bytes("secret text", "entropy-a");
  ASSERT_TRUE(sealed);
  EXPECT_EQ(std::string(sealed->begin(), sealed->end()).find("secret text"), std::string::npos);
  EXPECT_EQ(*platform::unprotect_bytes(*sealed, "entropy-a"), "secret text");
  EXPECT_FALSE(platform::unprotect_bytes(*sealed, "entropy-b"));
  auto tampered = *sealed;
  tampered.back() ^= 1;
  EXPECT_FALSE(platform::unprotect_bytes(tampered, "entropy-a"));
  // Two seals of the same text differ (fresh nonces).
  EXPECT_NE(*platform::protect_bytes("secret text", "entropy-a"), *sealed);

  // Another key (the file replaced) cannot open what the old one sealed.
  const auto key = *platform::protection_key_file();
  std::filesystem::remove(key);
  ASSERT_TRUE(platform::protect_bytes("x", "e"));
  EXPECT_FALSE(platform::unprotect_bytes(*sealed, "entropy-a"));

  // A folder open to others, or a link in place of the file, is refused.
  std::filesystem::permissions(key.parent_path(), std::filesystem::perms::group_exec,
                               std::filesystem::perm_options::add);
  EXPECT_FALSE(platform::read_key_file(key));
  std::filesystem::permissions(key.parent_path(), std::filesystem::perms::owner_all);
  std::filesystem::remove(key);
  std::filesystem::create_symlink(home.path() / "elsewhere", key);
  EXPECT_FALSE(platform::read_key_file(key));
  unsetenv("KOVRA_SECRET_SERVICE");
}

}  // namespace
}  // namespace kovra
