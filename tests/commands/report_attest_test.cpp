// Report attestation against a local HTTPS stand-in of the maker's web API: the body sent, the
// versions added to it, and every way the reply can fail.
#include <gtest/gtest.h>

#include <mutex>

#include "command_fixture.hpp"
#include "support/signed_manifests.hpp"

namespace kovra {
namespace {

using nlohmann::json;

// The handler records each request's body and headers, then answers with the current status and
// reply, which a test sets before it runs the command. The body shows what the command added to
// the payload, and the outcome shows how it read the reply. Tests that leave the engine stopped
// cover the command without an engine version.
class ReportAttest : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // Runs on a thread of the server, so it takes the lock before touching what the test also
    // reads. The path is the base URL's path set below followed by /kovra/report-attest, and the
    // two must change together.
    service.server().Post("/wp-json/vesko-toolbox/v1/kovra/report-attest",
                          [this](const httplib::Request& req, httplib::Response& res) {
                            std::lock_guard lock(mu);
                            bodies.push_back(req.body);
                            content_type = req.get_header_value("Content-Type");
                            user_agent = req.get_header_value("User-Agent");
                            res.status = status;
                            res.set_content(reply, "application/json");
                          });
    ASSERT_TRUE(service.start());
    // These must be set before a command runs. The URL keeps its host name, while the other two
    // variables direct the connection to the local service and supply the certificate authority
    // that its certificate is checked against.
    setenv("KOVRA_WEB_API_BASE", "https://api.kovra-test.example/wp-json/vesko-toolbox/v1", 1);
    setenv("KOVRA_HTTP_CONNECT_TO", service.connect_to_env().c_str(), 1);
    setenv("KOVRA_HTTP_CA_FILE", service.ca_file().c_str(), 1);
  }
  // Environment variables belong to the whole process, so without this a later test in the same
  // run would still be pointed at this server.
  void TearDown() override {
    unsetenv("KOVRA_WEB_API_BASE");
    unsetenv("KOVRA_HTTP_CONNECT_TO");
    unsetenv("KOVRA_HTTP_CA_FILE");
    CommandFixture::TearDown();
  }
  // Sets what the engine answers to system.version. The file can be rewritten while the engine
  // runs, which lets one started engine serve many cases.
  void engine_version(const std::string& answer) {
    testing::write_file(workspace() / "fake-engine-version", answer);
  }
  // Returns an empty string when no request has arrived, so a comparison fails cleanly instead of
  // reading past an empty list.
  std::string last_body() {
    std::lock_guard lock(mu);
    return bodies.empty() ? std::string() : bodies.back();
  }

  testing::FakeHttpsServer service{{testing::kTestApiHost}};
  std::mutex mu;
  std::vector<std::string> bodies;
  std::string content_type, user_agent;
  int status = 200;
  // The members are deliberately not in alphabetical order, so comparing the command's output with
  // this text also checks the order of its keys.
  std::string reply =
      R"({"ok":true,"code":"ATTESTED","verifyUrl":"https://v/1","payloadHash":"h","signature":"s","signedAt":"2026-01-01T00:00:00Z"})";
};

// The two orders differ: the body goes out with its keys sorted, which puts reportId between the
// two versions, while the answer keeps the order of the record.
TEST_F(ReportAttest, AddsTheVersionsAndReturnsTheRecordInItsOrder) {
  engine_version(R"({"version":"2.4.0"})");
  ASSERT_TRUE(start());
  const auto out = run("kovra_report_attest", {{"payload", {{"reportId", "r1"}}}});
  ASSERT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
  EXPECT_EQ(last_body(), R"({"appVersion":"1.0.131","reportId":"r1","sidecarVersion":"2.4.0"})");
  EXPECT_EQ(content_type, "application/json");
  EXPECT_EQ(user_agent, "Kovra/1.0.131");
  EXPECT_EQ(out.value.dump(), reply);
}

TEST_F(ReportAttest, TheEngineVersionIsAddedOnlyWhenReadyAndGiven) {
  struct Case {
    const char* answer;  // the engine's system.version result
    json payload;
    const char* body;
  };
  // The version must be text inside an object and not blank, so two spaces, the number 7 and a
  // bare string add nothing. Blankness is only tested, not trimmed away: " 2.4.0 " is sent with
  // its spaces. In the last case appVersion is present as null, and a key that is present is never
  // filled in.
  const std::vector<Case> cases = {
      {R"({"version":"  "})", {{"reportId", "r"}}, R"({"appVersion":"1.0.131","reportId":"r"})"},
      {R"({"version":7})", {{"reportId", "r"}}, R"({"appVersion":"1.0.131","reportId":"r"})"},
      {R"("2.4.0")", {{"reportId", "r"}}, R"({"appVersion":"1.0.131","reportId":"r"})"},
      {R"({"version":" 2.4.0 "})",
       {{"reportId", "r"}},
       R"({"appVersion":"1.0.131","reportId":"r","sidecarVersion":" 2.4.0 "})"},
      {R"({"version":"2.4.0"})",
       {{"appVersion", nullptr}},
       R"({"appVersion":null,"sidecarVersion":"2.4.0"})"},
  };
  ASSERT_TRUE(start());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    engine_version(c.answer);
    ASSERT_EQ(run("kovra_report_attest", {{"payload", c.payload}}).kind,
              CommandOutcome::Kind::Success);
    EXPECT_EQ(last_body(), c.body);
  }
  // A version the page gives is kept and the engine is not asked.
  const auto before = manager->next_id.load();
  ASSERT_EQ(run("kovra_report_attest", {{"payload", {{"sidecarVersion", "x"}}}}).kind,
            CommandOutcome::Kind::Success);
  EXPECT_EQ(last_body(), R"({"appVersion":"1.0.131","sidecarVersion":"x"})");
  EXPECT_EQ(manager->next_id.load(), before);
  // A stopped engine is not asked either, and does not fail the command.
  sidecar::stop_sidecar(*manager);
  ASSERT_EQ(run("kovra_report_attest", {{"payload", {{"reportId", "r"}}}}).kind,
            CommandOutcome::Kind::Success);
  EXPECT_EQ(last_body(), R"({"appVersion":"1.0.131","reportId":"r"})");
  EXPECT_EQ(manager->next_id.load(), before);
}

// The engine is never started here, so the status and the reply alone decide each outcome.
TEST_F(ReportAttest, FailuresAreInternalErrorsWithTheirMessages) {
  struct Case {
    int status;
    std::string reply;
    std::string message_start;
  };
  // With an error status the message comes from the status, and 599, which has no standard reason
  // phrase, gets a placeholder. The 200 replies each break one rule: signedAt missing, ok as text,
  // code null, ok given twice, and text after the object. A plain JSON parse would quietly keep
  // one of two equal keys, so the duplicate has to be looked for.
  const std::vector<Case> cases = {
      {503, "{}", "报告验真暂时不可用: HTTP 503 Service Unavailable"},
      {599, "{}", "报告验真暂时不可用: HTTP 599 <unknown status code>"},
      {200, R"({"ok":true,"code":"c","verifyUrl":"","payloadHash":"","signature":""})",
       "报告验真响应无效: "},
      {200,
       R"({"ok":"yes","code":"c","verifyUrl":"","payloadHash":"","signature":"","signedAt":""})",
       "报告验真响应无效: "},
      {200,
       R"({"ok":true,"code":null,"verifyUrl":"","payloadHash":"","signature":"","signedAt":""})",
       "报告验真响应无效: "},
      {200,
       R"({"ok":true,"ok":false,"code":"c","verifyUrl":"","payloadHash":"","signature":"","signedAt":""})",
       "报告验真响应无效: "},
      {200, R"({"ok":true} trailing)", "报告验真响应无效: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    status = c.status;
    reply = c.reply;
    const auto out = run("kovra_report_attest", {{"payload", {{"reportId", "r"}}}});
    ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
    const json e = out.value.to_json();
    EXPECT_EQ(e["code"], "INTERNAL");
    // Only the start is compared, which leaves the parser's own wording after the prefix free to
    // change.
    EXPECT_EQ(e["message"].get<std::string>().rfind(c.message_start, 0), 0u) << e.dump();
    EXPECT_FALSE(e["recoverable"].get<bool>());
  }
}

// An answer with ok false is still a successful command, and the page must read ok to learn of the
// refusal. The reply lists its members in reverse with one extra, so the expected text proves that
// the output is rebuilt in a fixed order.
TEST_F(ReportAttest, ARefusalIsReturnedAsItCameAndOtherMembersAreDropped) {
  reply =
      R"({"extra":1,"signedAt":"","signature":"","payloadHash":"","verifyUrl":"","code":"REJECTED","ok":false})";
  const auto out = run("kovra_report_attest", {{"payload", {{"reportId", "r"}}}});
  ASSERT_EQ(out.kind, CommandOutcome::Kind::Success);
  EXPECT_EQ(
      out.value.dump(),
      R"({"ok":false,"code":"REJECTED","verifyUrl":"","payloadHash":"","signature":"","signedAt":""})");
}

// The shell refuses them with its own argument text naming the record; the body never runs.
TEST_F(ReportAttest, APayloadThatIsNotAnObjectIsNeverSent) {
  // The reason names the kind of value found, and for text and integers the value itself. Both
  // arrays give the same text, so the contents of a sequence play no part. Null is refused as a
  // wrong type and not as a missing argument.
  const std::vector<std::pair<json, std::string>> cases = {
      {json::array(), "invalid type: sequence, expected struct ReportAttestRequest"},
      {json::array({"r1"}), "invalid type: sequence, expected struct ReportAttestRequest"},
      {json("text"), "invalid type: string \"text\", expected struct ReportAttestRequest"},
      {json(7), "invalid type: integer `7`, expected struct ReportAttestRequest"},
      {json(nullptr), "invalid type: null, expected struct ReportAttestRequest"},
  };
  for (const auto& [payload, why] : cases) {
    SCOPED_TRACE(payload.dump());
    const auto out = run("kovra_report_attest", {{"payload", payload}});
    ASSERT_EQ(out.kind, CommandOutcome::Kind::ArgumentFailure) << out.value.dump();
    EXPECT_EQ(out.value.to_json(),
              json("invalid args `payload` for command `kovra_report_attest`: " + why));
  }
  EXPECT_EQ(run("kovra_report_attest", json::object()).kind, CommandOutcome::Kind::ArgumentFailure);
  // Covers the five payloads and the call without one. It has to stay ahead of the next call,
  // which does reach the server and fills the list.
  EXPECT_TRUE(bodies.empty());
  // Every member of an object goes through, whatever its keys.
  ASSERT_EQ(run("kovra_report_attest", {{"payload", {{"z", {1, 2}}, {"a", nullptr}}}}).kind,
            CommandOutcome::Kind::Success);
  const json sent = json::parse(last_body());
  EXPECT_EQ(sent["z"], json({1, 2}));
  // contains comes first because reading a missing key of a const json is undefined. It also tells
  // a null that was sent from a member that was dropped.
  EXPECT_TRUE(sent.contains("a") && sent["a"].is_null());
}

}  // namespace
}  // namespace kovra
