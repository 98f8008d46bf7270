// The platform AI review and its quota against the fake account service: the sign-in check, the
// reservation and its refund, the one retry after an expired token, every mapped error, the
// local estimate, and no secret left anywhere in the clear.
#include <gtest/gtest.h>

#include "account_fixture.hpp"
#include "backend_support/text_util.hpp"
#include "commands/llm_quota.hpp"
#include "crypto/base64url.hpp"

namespace kovra {
namespace {

using nlohmann::json;
using Kind = CommandOutcome::Kind;

// Drives the commands through run() and then checks both sides: the outcome handed to the page and
// the requests the fake service recorded. Replies set with service.queue() are used up in order,
// one per request to that path, and afterwards the service answers normally again. Tests that need
// a reservation call signed_in_ready() first, while the sign-in check and the local estimate run
// signed out.
class LlmCommands : public testing::AccountFixture {
 protected:
  json value(const CommandOutcome& out) { return out.value.to_json(); }
  // The request is the same on each call, so outcomes differ only by the service's state. apiKey
  // is passed on purpose, so that the tests can prove it goes no further, and 5000 is an integer
  // to show its conversion to 5000.0.
  CommandOutcome analyze() {
    return run("kovra_llm_analyze", {{"accountId", "acc-1"},
                                     {"apiKey", kApiKey},
                                     {"reasoningEffort", "xhigh"},
                                     {"initialBalance", 5000}});
  }
  // Returns void because the ASSERT macros leave the function with a plain return.
  void signed_in_ready() {
    ASSERT_EQ(sign_in().kind, Kind::Success);
    ASSERT_TRUE(start());
  }
  // A distinctive text, so that finding it in a request body, a file or a log line can only mean
  // the typed key was carried there.
  static constexpr const char* kApiKey = "sk-user-typed-9Tq2LmZ";
};

TEST_F(LlmCommands, NotSignedInNothingIsAskedOrReserved) {
  ASSERT_TRUE(start());
  // Read after start(), so that requests made while the engine starts are not counted; an
  // unchanged counter then means the review sent the engine nothing.
  const auto before = manager->next_id.load();
  const auto out = analyze();
  EXPECT_EQ(value(out)["code"], "AUTH.REQUIRED");
  EXPECT_EQ(value(out)["message"], "请先登录网站账号后使用平台 AI。");
  EXPECT_EQ(value(out)["suggestion"], "请登录网站账号后重试");
  EXPECT_EQ(manager->next_id.load(), before);
  EXPECT_TRUE(service.requests("/kovra/ai-quota/reserve").empty());
}

TEST_F(LlmCommands, AReviewReservesChatsAndReturnsTheQuota) {
  signed_in_ready();
  const auto out = analyze();
  ASSERT_EQ(out.kind, Kind::Success) << out.value.dump();
  const json r = value(out);
  // Nine bytes, not nine characters: "## " takes three and the two Chinese characters take three
  // each in UTF-8.
  EXPECT_EQ(r["analysis"].get<std::string>().substr(0, 9), "## 结论");
  EXPECT_EQ(r["quota"]["used"], 1);
  EXPECT_EQ(r["quota"]["label"], "专业版");
  // Reserve then chat, both under the bearer token; the chat carries the ticket.
  const auto reserve = service.requests("/kovra/ai-quota/reserve");
  const auto chat = service.requests("/kovra/ai/chat");
  // Fatal checks, because the entries are indexed just below.
  ASSERT_EQ(reserve.size(), 1u);
  ASSERT_EQ(chat.size(), 1u);
  // The token is read after the review, which works because nothing renews it in between; after a
  // renewal the snapshot would no longer match the recorded headers.
  const std::string bearer = "Bearer " + account().snapshot().jwt;
  EXPECT_EQ(reserve[0].authorization, bearer);
  EXPECT_EQ(chat[0].authorization, bearer);
  const json reserve_body = json::parse(reserve[0].body);
  // Comparing the dumps is stricter than comparing the json values, which treat 1 and 1.0 as
  // equal. Key order does not matter, as json sorts its keys. The reservationId is sent empty
  // here, and the chat below carries the one that was reserved.
  EXPECT_EQ(reserve_body.dump(), json({{"amount", 1},
                                       {"appVersion", "1.0.131"},
                                       {"deviceId", account().snapshot().device_id},
                                       {"reservationId", ""}})
                                     .dump());
  const json chat_body = json::parse(chat[0].body);
  EXPECT_TRUE(chat_body["reservationId"].get<std::string>().starts_with("res-"));
  EXPECT_EQ(chat_body["appVersion"], "1.0.131");
  // The payload is the engine's (the test engine echoes its request): the parameters sorted, the
  // key left out.
  EXPECT_EQ(chat_body["method"], "llm.analyze_payload");
  // A copy that can be changed: the token the shell adds to the parameters is taken out, so that
  // the rest can be compared with a fixed text.
  json params = chat_body["params"];
  params.erase("__kovra_rpc_token");
  // Shows the whole conversion: names go from camelCase to snake_case, 5000 becomes 5000.0, the
  // absent filter and project become null, and the absent model and review strength become empty
  // strings.
  EXPECT_EQ(
      params.dump(),
      R"({"account_id":"acc-1","filter":null,"initial_balance":5000.0,"model":"","project_id":null,"provider":"gpt","reasoning_effort":"xhigh","review_strength":""})");
  // A successful review keeps its reservation: one unit stays used.
  EXPECT_EQ(service.used(), 1u);
  // Goes through the requests of all paths, sign-in included, not just the two examined above.
  for (const auto& q : service.requests())
    EXPECT_EQ(q.body.find(kApiKey), std::string::npos) << q.path;
}

TEST_F(LlmCommands, AFailedChatGivesTheReservationBack) {
  signed_in_ready();
  // An empty message means the text is not compared, only the code.
  struct Case {
    int status;
    std::string body;
    std::string code, message;
  };
  // A service code such as AI_MODEL.BUSY is kept, and an empty message is replaced by one naming
  // the HTTP status. The AUTH. prefix is case-sensitive: AUTH.DENIED becomes AUTH.REQUIRED, but
  // auth.denied ends as INTERNAL. The string "true" does not count as ok, even with status 200;
  // code and message are both empty there, which leaves the two trailing spaces in the expected
  // text.
  const std::vector<Case> cases = {
      {503, R"({"ok":false,"code":"AI_MODEL.BUSY","message":"模型繁忙"})", "AI_MODEL.BUSY",
       "模型繁忙"},
      {500, R"({"ok":false,"code":"AI_X","message":""})", "AI_X", "平台 AI 服务返回 HTTP 500"},
      {403, R"({"code":"AUTH.DENIED"})", "AUTH.REQUIRED",
       "登录已过期，请在设置页重新登录网站账号后再使用平台 AI。"},
      {403, R"({"code":"auth.denied","message":"m"})", "INTERNAL",
       "平台 AI 服务返回异常: HTTP 403 auth.denied m"},
      {200, R"({"ok":"true"})", "INTERNAL", "平台 AI 服务返回异常: HTTP 200  "},
      {200, "not json", "INTERNAL", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Only the chat reply is replaced, so the reservation before it succeeds and there is
    // something to give back.
    service.queue("/kovra/ai/chat", c.status, c.body);
    const auto out = analyze();
    ASSERT_EQ(out.kind, Kind::CommandFailure);
    EXPECT_EQ(value(out)["code"], c.code);
    if (!c.message.empty()) {
      EXPECT_EQ(value(out)["message"], c.message);
    }
    const auto refunds = service.requests("/kovra/ai-quota/refund");
    // Must be fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(refunds.empty());
    // Requests pile up over the loop, so back() picks this round's chat and refund; both must name
    // the same reservation.
    const json chat_body = json::parse(service.requests("/kovra/ai/chat").back().body);
    EXPECT_EQ(json::parse(refunds.back().body)["reservationId"], chat_body["reservationId"]);
    // Checked in each round, so that one missed refund shows at the case that caused it and not as
    // a sum at the end.
    EXPECT_EQ(service.used(), 0u);
  }
  // For an absent key, operator[] on this non-const temporary gives null, so a null code stands
  // for a reply without an error.
  EXPECT_TRUE(value(analyze())["code"].is_null());  // and the next one goes through
}

TEST_F(LlmCommands, AnExpiredTokenIsRenewedOnceAndTheCallRepeated) {
  signed_in_ready();
  // Saved before the expiry, because the renewal replaces the token in the snapshot.
  const std::string first = account().snapshot().jwt;
  service.expire_tokens();
  const auto out = run("kovra_llm_quota_status", json::object());
  ASSERT_EQ(out.kind, Kind::Success) << out.value.dump();
  EXPECT_EQ(value(out)["source"], "server");
  EXPECT_EQ(service.requests("/sso/refresh").size(), 1u);
  const auto status = service.requests("/kovra/ai-quota/status");
  // Two requests: the refused one with the old token and its repeat with the renewed one.
  ASSERT_EQ(status.size(), 2u);
  EXPECT_EQ(status[0].authorization, "Bearer " + first);
  EXPECT_NE(status[1].authorization, status[0].authorization);

  // Refused again after the renewal: classified, not retried a second time.
  service.queue("/kovra/ai-quota/status", 401, R"({"code":"AUTH.TOKEN_EXPIRED","message":"x"})");
  // The second reply is for the resend. With only one queued, the repeat would get the normal
  // answer and the call would succeed.
  service.queue("/kovra/ai-quota/status", 401, R"({"code":"AUTH.TOKEN_EXPIRED","message":"x"})");
  const auto again = run("kovra_llm_quota_status", json::object());
  // A refused sign-in is reported as such and does not fall back to the local estimate, unlike a
  // 500.
  EXPECT_EQ(value(again)["code"], "AUTH.REQUIRED");
  // The count runs over the whole test: one renewal from the first part and one from this call.
  EXPECT_EQ(service.requests("/sso/refresh").size(), 2u);

  // The chat: one renewal and one resend, then AUTH.REQUIRED on a second refusal.
  service.queue("/kovra/ai/chat", 401, R"({"code":"AUTH.EXPIRED","message":"token expired"})");
  // The reservation before the chat is answered normally, so both refusals fall on the chat
  // itself.
  service.queue("/kovra/ai/chat", 401, R"({"code":"AUTH.EXPIRED","message":"token expired"})");
  const auto chat = analyze();
  EXPECT_EQ(value(chat)["message"], "登录已过期，请在设置页重新登录网站账号后再使用平台 AI。");
  EXPECT_EQ(service.requests("/sso/refresh").size(), 3u);
}

TEST_F(LlmCommands, QuotaErrorsAreMappedToTheirCodes) {
  signed_in_ready();
  // Exhausted: AI.QUOTA_EXCEEDED, with the default status when the reply has none; no chat.
  service.queue("/kovra/ai-quota/reserve", 429, R"({"code":"AI_QUOTA.EXCEEDED"})");
  // The reply carries no quota, so the message and detail come from the default status: tier
  // anonymous and a daily limit of 0, even though the user is signed in.
  const json exceeded = value(analyze());
  EXPECT_EQ(exceeded["code"], "AI.QUOTA_EXCEEDED");
  EXPECT_EQ(exceeded["message"], "今日 AI 额度已用完（当前用户每天 0 次），明天 00:00 后恢复。");
  EXPECT_EQ(exceeded["detail"]["tier"], "anonymous");
  EXPECT_EQ(exceeded["detail"]["source"], "server");
  // Here the service itself refuses with its real quota, so the message names the user's own plan
  // and its limit of 3 and not the default.
  service.set_quota(3, 3);
  const json used_up = value(analyze());
  EXPECT_EQ(used_up["message"], "今日 AI 额度已用完（专业版每天 3 次），明天 00:00 后恢复。");
  EXPECT_TRUE(service.requests("/kovra/ai/chat").empty());
  service.set_quota(20, 0);

  // An empty reason means detail.reason is not compared.
  struct Case {
    int status;
    std::string body;
    std::string code, message, reason;
  };
  const std::string unavailable = "平台 AI 服务暂时不可用，请稍后重试。";
  // Three outcomes: an upper-case AUTH. code becomes AUTH.REQUIRED, an AI_QUOTA. code is kept, and
  // the rest becomes AI_QUOTA.SERVER_UNAVAILABLE with the underlying error in detail.reason. A 200
  // is not enough: the quota must be there, and a reservationId of blanks counts as missing.
  const std::vector<Case> cases = {
      {403, R"({"code":"AUTH.NOPE"})", "AUTH.REQUIRED",
       "登录已过期，请在设置页重新登录网站账号后再使用平台 AI。", ""},
      {409, R"({"code":"AI_QUOTA.LOCKED","message":""})", "AI_QUOTA.LOCKED",
       "AI 额度服务返回 HTTP 409", ""},
      {403, R"({"code":"auth.nope","message":"m"})", "AI_QUOTA.SERVER_UNAVAILABLE", unavailable,
       "[INTERNAL] AI 额度服务返回异常: HTTP 403 auth.nope m"},
      {401, R"({})", "AI_QUOTA.SERVER_UNAVAILABLE", unavailable,
       "[INTERNAL] AI 额度服务返回异常: HTTP 401  "},
      {500, "oops", "AI_QUOTA.SERVER_UNAVAILABLE", unavailable, ""},
      {200, R"({"ok":true})", "AI_QUOTA.SERVER_UNAVAILABLE", unavailable,
       "AI 额度服务响应缺少额度信息"},
      {200,
       R"({"ok":true,"reservationId":"  ","quota":{"tier":"t","label":"l","limit":1,"used":0,"remaining":1,"resetAt":"r","authenticated":true}})",
       "AI_QUOTA.SERVER_UNAVAILABLE", unavailable, "AI 额度服务响应不完整"},
      {200, R"({"ok":true,"code":null})", "AI_QUOTA.SERVER_UNAVAILABLE", unavailable, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // One reply per case also proves there is no resend: after a bare 401 without a code, a repeat
    // would get the normal answer and the review would go through.
    service.queue("/kovra/ai-quota/reserve", c.status, c.body);
    const json e = value(analyze());
    EXPECT_EQ(e["code"], c.code);
    EXPECT_EQ(e["message"], c.message);
    if (!c.reason.empty()) {
      EXPECT_EQ(e["detail"]["reason"], c.reason);
    }
  }
  EXPECT_TRUE(service.requests("/kovra/ai/chat").empty());
  // A lower bound, not an exact count, because the log capture is one shared instance.
  EXPECT_GE(testing::LogCapture::instance().count("llm_quota_reserve_server_fallback: "), 3u);
}

TEST_F(LlmCommands, TheStatusFallsBackToTheLocalEstimate) {
  // The server is asked even when nobody is signed in; its 500 turns into a local answer, not an
  // error.
  service.queue("/kovra/ai-quota/status", 500, "down");
  json q = value(run("kovra_llm_quota_status", json::object()));
  EXPECT_EQ(q["tier"], "anonymous");
  EXPECT_EQ(q["label"], "未登录用户");
  EXPECT_EQ(q["limit"], 5);
  EXPECT_EQ(q["remaining"], 5);
  EXPECT_EQ(q["source"], "local");
  EXPECT_EQ(q["resetAt"], commands::next_reset_at());
  // A record of today over the limit counts as the limit; one of another day as nothing.
  const std::string device(sidecar::trim_ws(account().snapshot().device_id));
  testing::write_file(
      workspace() / "llm_daily_quota.json",
      json({{"records",
             {{"device:" + device, {{"date", commands::local_today()}, {"used", 9}}},
              {"device:other", {{"date", "2001-01-01"}, {"used", 2}}}}}})
          .dump());
  // A 200 without a quota also leads to the estimate. The stored 9 is cut to the limit of 5, which
  // leaves 5 - 5 = 0 and not -4.
  service.queue("/kovra/ai-quota/status", 200, R"({"ok":true})");
  q = value(run("kovra_llm_quota_status", json::object()));
  EXPECT_EQ(q["used"], 5);
  EXPECT_EQ(q["remaining"], 0);
  // A file that does not parse counts as no use at all, and the command still answers.
  testing::write_file(workspace() / "llm_daily_quota.json", "{broken");
  service.queue("/kovra/ai-quota/status", 500, "down");
  EXPECT_EQ(value(run("kovra_llm_quota_status", json::object()))["used"], 0);
}

TEST_F(LlmCommands, TheAiKeyIsThePlatformsAndTheOldFileGoes) {
  EXPECT_EQ(run("kovra_llm_api_key_status", json::object()).value.dump(),
            R"({"platformManaged":true,"saved":false})");
  // Stands for a key file left in the workspace: saving a key stores nothing, reports saved as
  // false and deletes this file.
  testing::write_file(workspace() / "glm_api_key.json", "{}");
  EXPECT_EQ(run("kovra_llm_api_key_save", {{"apiKey", kApiKey}}).value.dump(),
            R"({"platformManaged":true,"saved":false})");
  EXPECT_FALSE(std::filesystem::exists(workspace() / "glm_api_key.json"));
  // The key is still a required argument, although its value is not kept.
  EXPECT_EQ(run("kovra_llm_api_key_save", json::object()).kind, Kind::ArgumentFailure);
  EXPECT_EQ(run("kovra_llm_api_key_clear", json::object()).value.dump(), R"({"saved":false})");
}

// Files under a folder, every byte.
std::string all_bytes(const std::filesystem::path& root) {
  std::string out;
  // recursive_directory_iterator throws when its root does not exist, so a missing folder is
  // answered with no bytes.
  if (!std::filesystem::exists(root)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) out += testing::read_file(e.path());
  return out;
}

TEST_F(LlmCommands, NoSecretIsLeftInTheClearAnywhere) {
  // The calls up to the export each leave different traces: a sign-in, a good review, a failed one
  // with its refund, a token renewal and a typed key. They must come before the export, so that
  // the archive covers them.
  signed_in_ready();
  analyze();
  service.queue("/kovra/ai/chat", 500, R"({"code":"AI_X","message":"m"})");
  analyze();
  service.expire_tokens();
  run("kovra_llm_quota_status", json::object());
  run("kovra_llm_api_key_save", {{"apiKey", kApiKey}});
  const auto export_out = run("kovra_export_diagnostics", json::object());
  ASSERT_EQ(export_out.kind, Kind::Success) << export_out.value.dump();

  // Covers all the service has issued, so tokens already replaced by the renewal are searched for
  // too, not just the current one.
  std::vector<std::string> secrets = service.issued();
  secrets.push_back(service.password);
  secrets.push_back(kApiKey);
  // The logs folder lies beside the workspace, not inside it, so it is read separately.
  std::string haystack = all_bytes(workspace()) + all_bytes(workspace().parent_path() / "logs");
  // The diagnostics archive is compressed: its entries are read through unzip.
  const std::string archive = value(export_out).is_string()
                                  ? value(export_out).get<std::string>()
                                  : value(export_out).value("path", std::string());
  // The reply may be the path itself or an object with a path; if it names neither, there is no
  // archive to unpack.
  if (!archive.empty()) {
    testing::TempDir out;
    ASSERT_TRUE(
        testing::run_command("unzip -qo '" + archive + "' -d '" + out.path().string() + "'"));
    haystack += all_bytes(out.path());
  }
  for (const auto& l : testing::LogCapture::instance().lines()) haystack += l;
  // Each secret is searched for as it is and in both base64 alphabets, since an encoded copy would
  // be just as readable.
  for (const auto& s : secrets) {
    const std::vector<std::uint8_t> bytes(s.begin(), s.end());
    const std::string b64url = crypto::base64url_encode(bytes);
    std::string b64 = b64url;
    // The standard alphabet differs from the URL one in two characters only, so it is derived by
    // swapping - for + and _ for /.
    for (char& c : b64) c = c == '-' ? '+' : c == '_' ? '/' : c;
    for (const auto& form : {s, b64url, b64})
      EXPECT_EQ(haystack.find(form), std::string::npos) << s;
  }
}

}  // namespace
}  // namespace kovra
