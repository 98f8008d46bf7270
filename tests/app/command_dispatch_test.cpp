// The command table's dispatch: bodies checked before parsing, exact names only, argument edge
// cases, state waits and writes that drop kept answers.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "app/dispatcher.hpp"
#include "engine_link/sidecar_manager.hpp"

namespace kovra {
namespace {

using Kind = CommandOutcome::Kind;

// The order of the fields is part of the contract: a payload sent as an array fills them by
// position, so ["info","m"] becomes level and msg. The last column marks a field as required; ctx
// may be left out in both forms.
constexpr std::array<FieldSpec, 3> kPayloadFields{{
    {"level", ArgType::Text, true},
    {"msg", ArgType::Text, true},
    {"ctx", ArgType::Json, false},
}};
// The trailing true admits the array form of the record. kObjectOnly passes false, and the same
// kind of input is then refused as "invalid type: sequence".
constexpr RecordSpec kPayload{"LogPayload", kPayloadFields, true};
constexpr std::array<FieldSpec, 1> kObjectOnlyFields{{{"id", ArgType::Text, true}}};
constexpr RecordSpec kObjectOnly{"ReportAttestRequest", kObjectOnlyFields, false};

// One parameter for each of six argument types, so a single command covers their decoding. The
// order matters twice: echo reads the arguments by index, and decoding reports the first bad one,
// which is why a raw body is blamed on accountId although that argument is optional.
constexpr std::array<ParamSpec, 6> kEchoParams{{
    {"accountId", ArgKind::Optional, ArgType::Int64},
    {"name", ArgKind::Required, ArgType::Text},
    {"ratio", ArgKind::Optional, ArgType::Number},
    {"limit", ArgKind::Optional, ArgType::UInt32},
    {"tags", ArgKind::Optional, ArgType::TextList},
    {"filter", ArgKind::Optional, ArgType::Json},
}};
constexpr std::array<ParamSpec, 1> kRecordParams{
    {{"payload", ArgKind::Required, ArgType::Record, &kPayload}}};
constexpr std::array<ParamSpec, 1> kObjectOnlyParams{
    {{"payload", ArgKind::Required, ArgType::Record, &kObjectOnly}}};

// Returns what decoding produced, in the order of kEchoParams, so a test sees the converted values
// and not the input. An absent optional argument comes back as null: {"name":"a"} gives
// [null,"a",null,null,null,null].
Result<CommandValue> echo(const CommandContext& ctx) {
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = 0; i < kEchoParams.size(); ++i) out.push_back(ctx.args.json(i));
  return CommandValue(std::move(out));
}
Result<CommandValue> echo_first(const CommandContext& ctx) {
  return CommandValue(ctx.args.json(0));
}
// Fails inside the command, after its arguments were accepted, so the outcome is CommandFailure
// with an error object instead of ArgumentFailure with a text.
Result<CommandValue> fail(const CommandContext&) { return AppError::storage("disk full"); }
Result<CommandValue> workspace(const CommandContext& ctx) {
  return CommandValue(ctx.state->workspace_dir().string());
}
// Shared by all calls of slow: how many are running now, and the highest number seen at once.
std::atomic<int> g_running{0};
std::atomic<int> g_peak{0};
Result<CommandValue> slow(const CommandContext&) {
  const int now = ++g_running;
  int peak = g_peak.load();
  // Raises the peak without a lock. When the exchange fails, `peak` is reloaded with the stored
  // value, so the loop ends as soon as another call has recorded a number at least as high.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  // Keeps the call in flight long enough for a second one to start and be counted alongside it.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  --g_running;
  return CommandValue(nlohmann::json(true));
}

Result<CommandValue> nothing(const CommandContext&) { return CommandValue(nlohmann::json()); }

// The flag after the name marks a command that needs the registered state, and only
// kovra_workspace sets it. The trailing flag, set only for kovra_store, marks a command that
// writes. kovra_read_only and kovra_store share one handler, so any difference between them comes
// from that flag.
constexpr std::array<CommandRow, 8> kRows{{
    {"kovra_echo", false, kEchoParams, &echo},
    {"kovra_record", false, kRecordParams, &echo_first},
    {"kovra_attest", false, kObjectOnlyParams, &echo_first},
    {"kovra_fail", false, {}, &fail},
    {"kovra_workspace", true, {}, &workspace},
    {"kovra_slow", false, {}, &slow},
    {"kovra_read_only", false, {}, &nothing},
    {"kovra_store", false, {}, &nothing, true},
}};

// Built once and kept for the whole run, so the rows returned by find stay valid in every test
// that uses them.
const CommandTable& table() {
  static const CommandTable t({std::span<const CommandRow>(kRows)});
  return t;
}

CallBody json_body(const char* text) { return CallBody::from_http(text); }

struct DecodeCase {
  const char* label;
  const char* command;
  const char* body;
  Kind kind;
  const char* value;  // dumped JSON of the answer
};

// Text that is not JSON is no reason to refuse a call before its command is known: it is raw
// bytes, which every argument of the command then refuses.
constexpr const char* kRawBytes = "raw bytes";

// Parsing has three outcomes, told apart by the second member of each pair: nullptr for a body
// read as JSON, kRawBytes for one kept as raw bytes, and any other text for a refusal with exactly
// that message. Brackets inside strings do not count as nesting, even after an escaped quote.
// Depth 128 passes and 129 is refused.
TEST(CommandDispatch, CallBodiesAreCheckedBeforeParsing) {
  // Far beyond the limit, so code that recursed once per level before checking the depth would
  // risk exhausting the stack here.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::pair<std::string, const char*> cases[] = {
      {"", nullptr},
      {R"({"a":[[1]]})", nullptr},
      {R"({"a":"[[[[{{{{"})", nullptr},
      {R"({"a":"\"[[["})", nullptr},
      {std::string(128, '[') + std::string(128, ']'), nullptr},
      {std::string(129, '[') + std::string(129, ']'),
       "the argument body nests deeper than 128 levels"},
      {deep, "the argument body nests deeper than 128 levels"},
      {"not json", kRawBytes},
      {"{} trailing", kRawBytes},
  };
  for (const auto& [text, why] : cases) {
    auto parsed = CallBody::parse(text);
    if (why == nullptr || why == kRawBytes) {
      ASSERT_TRUE(std::holds_alternative<CallBody>(parsed)) << text;
      EXPECT_EQ(std::get<CallBody>(parsed).raw, why == kRawBytes) << text;
    } else {
      // Only the first 40 characters go into a failure message, as one of these bodies is 200000
      // characters long.
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text.substr(0, 40);
      EXPECT_EQ(std::get<std::string>(parsed), why);
    }
  }
  // parse can answer with an error text, but from_http returns a CallBody directly, so a body that
  // nests too deep ends up marked as raw.
  EXPECT_TRUE(CallBody::from_http(deep).raw);
}

// Rows worth knowing before a change: null counts as absent for an optional argument, and so does
// a key in snake_case. A limit of -1 is an "invalid value", since the type is right and the range
// is wrong, while 1.5 for accountId is an "invalid type". With both accountId and name wrong, only
// accountId is reported.
TEST(CommandDispatch, ArgumentDecodingEdgeCases) {
  const DecodeCase cases[] = {
      {"all optional absent with empty object", "kovra_echo", R"({"name":"a"})", Kind::Success,
       R"([null,"a",null,null,null,null])"},
      {"required missing", "kovra_echo", R"({})", Kind::ArgumentFailure,
       R"("invalid args `name` for command `kovra_echo`: command kovra_echo missing required key name")"},
      {"no body at all", "kovra_echo", "", Kind::ArgumentFailure,
       R"("invalid args `name` for command `kovra_echo`: command kovra_echo missing required key name")"},
      {"raw bytes fail every argument", "kovra_echo", "\x01not json", Kind::ArgumentFailure,
       R"("invalid args `accountId` for command `kovra_echo`: the argument body is raw bytes, not a JSON object")"},
      {"snake_case key counts as absent", "kovra_echo", R"({"name":"a","account_id":5})",
       Kind::Success, R"([null,"a",null,null,null,null])"},
      {"extra keys ignored, null is absent", "kovra_echo",
       R"({"name":"a","initialBalance":1,"accountId":null})", Kind::Success,
       R"([null,"a",null,null,null,null])"},
      {"typed values", "kovra_echo",
       R"({"accountId":7,"name":"a","ratio":2,"limit":10,"tags":["x"],"filter":{"k":[1]}})",
       Kind::Success, R"([7,"a",2.0,10,["x"],{"k":[1]}])"},
      {"first wrong argument is named", "kovra_echo", R"({"accountId":"7","name":5})",
       Kind::ArgumentFailure,
       R"("invalid args `accountId` for command `kovra_echo`: invalid type: string \"7\", expected i64")"},
      {"float for an integer", "kovra_echo", R"({"name":"a","accountId":1.5})",
       Kind::ArgumentFailure,
       R"("invalid args `accountId` for command `kovra_echo`: invalid type: floating point `1.5`, expected i64")"},
      {"negative for unsigned", "kovra_echo", R"({"name":"a","limit":-1})", Kind::ArgumentFailure,
       R"("invalid args `limit` for command `kovra_echo`: invalid value: integer `-1`, expected u32")"},
      {"list element of the wrong type", "kovra_echo", R"({"name":"a","tags":["x",1]})",
       Kind::ArgumentFailure,
       R"("invalid args `tags` for command `kovra_echo`: invalid type: integer `1`, expected a string")"},
      {"record as string", "kovra_record", R"({"payload":"x"})", Kind::ArgumentFailure,
       R"("invalid args `payload` for command `kovra_record`: invalid type: string \"x\", expected struct LogPayload")"},
      {"record array too short", "kovra_record", R"({"payload":["info"]})", Kind::ArgumentFailure,
       R"("invalid args `payload` for command `kovra_record`: invalid length 1, expected struct LogPayload with 3 elements")"},
      {"record array without the optional field", "kovra_record", R"({"payload":["info","m"]})",
       Kind::Success, R"({"level":"info","msg":"m"})"},
      {"record array with all fields", "kovra_record", R"({"payload":["info","m",{"a":1}]})",
       Kind::Success, R"({"ctx":{"a":1},"level":"info","msg":"m"})"},
      {"record array too long", "kovra_record", R"({"payload":["info","m",1,2]})",
       Kind::ArgumentFailure,
       R"("invalid args `payload` for command `kovra_record`: invalid length 4, expected fewer elements in array")"},
      {"record object missing a field", "kovra_record", R"({"payload":{"level":"info"}})",
       Kind::ArgumentFailure,
       R"("invalid args `payload` for command `kovra_record`: missing field `msg`")"},
      {"record object ignores other keys", "kovra_record",
       R"({"payload":{"level":"x","msg":"m","other":1}})", Kind::Success,
       R"({"level":"x","msg":"m"})"},
      {"object-only record refuses arrays", "kovra_attest", R"({"payload":["a"]})",
       Kind::ArgumentFailure,
       R"("invalid args `payload` for command `kovra_attest`: invalid type: sequence, expected struct ReportAttestRequest")"},
      {"command failure is the error object", "kovra_fail", "", Kind::CommandFailure,
       R"({"code":"STORAGE.UNKNOWN","message":"[STORAGE] disk full","recoverable":false})"},
  };
  Dispatcher d(table(), 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const CommandRow* row = table().find(c.command);
    // Stops the test here, because the row is dereferenced on the next line.
    ASSERT_NE(row, nullptr);
    const CommandOutcome out = d.run(*row, json_body(c.body));
    EXPECT_EQ(out.kind, c.kind);
    // Compares dumped text because nlohmann::json treats 2 and 2.0 as equal. The dump shows that
    // the integer 2 sent for ratio was decoded as a floating-point number.
    EXPECT_EQ(out.value.dump(), c.value);
  }
}

TEST(CommandDispatch, ExactNameLookupOnly) {
  const auto& builtin = CommandTable::builtin();
  EXPECT_NE(builtin.find("kovra_log"), nullptr);
  // Near misses of a real name: other case, a space on either side, one letter short, one letter
  // long, and empty.
  for (const char* name : {"Kovra_log", "KOVRA_LOG", " kovra_log", "kovra_log ", "kovra_lo", "",
                           "kovra_logs", "plugin:event|listen"}) {
    EXPECT_EQ(builtin.find(name), nullptr) << '"' << name << '"';
  }
  // Compares addresses, not names, so two rows with the same name would fail: lookup can return
  // only one of them.
  for (const auto* row : builtin.rows()) EXPECT_EQ(builtin.find(row->name), row);
}

TEST(CommandDispatch, UnknownNameIsNotHandledAndRunsNothing) {
  Dispatcher d(table(), 2);
  bool answered = false;
  // The false return is the only sign of an unknown name; the callback is not used to report it.
  EXPECT_FALSE(d.invoke("kovra_nope", CallBody{}, [&](CommandOutcome) { answered = true; }));
  EXPECT_FALSE(answered);
}

// Before manage is called, a command that needs state fails as if an argument named `state` were
// bad, while commands without that need already work.
TEST(CommandDispatch, StateCommandsWaitForTheRegisteredState) {
  Dispatcher d(table(), 2);
  const CommandRow* row = table().find("kovra_workspace");
  auto before = d.run(*row, CallBody{});
  EXPECT_EQ(before.kind, Kind::ArgumentFailure);
  // Looks only for the two names, which leaves the rest of the wording free to change.
  EXPECT_NE(before.value.to_json().get<std::string>().find("`state`"), std::string::npos);
  EXPECT_NE(before.value.to_json().get<std::string>().find("kovra_workspace"), std::string::npos);
  EXPECT_EQ(d.run(*table().find("kovra_echo"), json_body(R"({"name":"a"})")).kind, Kind::Success);

  // Registers the state on the same dispatcher; the same row then succeeds, with no need to build
  // the dispatcher again.
  d.manage(std::make_shared<AppState>(nullptr, std::make_shared<DataDir>(DataDir{"/tmp/ws"}),
                                      "/tmp/ws"));
  auto after = d.run(*row, CallBody{});
  EXPECT_EQ(after.kind, Kind::Success);
  EXPECT_EQ(after.value.to_json(), "/tmp/ws");
}

// An engine answer kept for a later request does not outlive a command that writes.
TEST(CommandDispatch, AWritingCommandDropsKeptEngineAnswers) {
  // Each round gets its own dispatcher and state, so an answer kept in the first cannot leak into
  // the second.
  for (const char* command : {"kovra_read_only", "kovra_store"}) {
    const bool writes = std::string_view(command) == "kovra_store";
    Dispatcher d(table(), 2);
    auto state = std::make_shared<AppState>(nullptr, std::make_shared<DataDir>(DataDir{"/tmp/ws"}),
                                            "/tmp/ws");
    state->sidecar = std::make_shared<sidecar::SidecarManager>();
    d.manage(state);
    auto& shared = state->sidecar->shared_replies;
    // Both requests use the key "k" but would produce different values, so the value returned
    // later tells whether the kept answer survived: "kept" after the read-only command, "fresh"
    // after the writing one.
    shared.ask_ahead("k", []() -> Result<nlohmann::json> { return nlohmann::json("kept"); });
    EXPECT_EQ(d.run(*table().find(command), CallBody{}).kind, Kind::Success);
    auto r = shared.answer("k", []() -> Result<nlohmann::json> { return nlohmann::json("fresh"); });
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, nlohmann::json(writes ? "fresh" : "kept")) << command;
  }
}

TEST(CommandDispatch, CallsOfOneCommandRunAtTheSameTime) {
  Dispatcher d(table(), 4);
  // The callbacks hold references to these promises, so the test waits for both before it returns
  // and they go out of scope.
  std::promise<void> a_done, b_done;
  ASSERT_TRUE(d.invoke("kovra_slow", CallBody{}, [&](CommandOutcome o) {
    EXPECT_EQ(o.kind, Kind::Success);
    a_done.set_value();
  }));
  ASSERT_TRUE(d.invoke("kovra_slow", CallBody{}, [&](CommandOutcome) { b_done.set_value(); }));
  a_done.get_future().wait();
  b_done.get_future().wait();
  // The peak is process-wide and not reset, so the exact 2 holds only while no other test in this
  // program overlaps more calls of kovra_slow.
  EXPECT_EQ(g_peak.load(), 2);
}

}  // namespace
}  // namespace kovra
