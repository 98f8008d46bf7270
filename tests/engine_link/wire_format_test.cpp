// The request and reply lines between the back end and the engine, parameters too deep to send, and
// each method's reply time-out.
#include <gtest/gtest.h>

#include "engine_link/rpc_protocol.hpp"

namespace kovra::sidecar {
namespace {

using nlohmann::json;

// The one home of each reply time-out: the engine call looks it up by method name.
TEST(WireFormat, TimeoutTable) {
  // Times are in seconds, and a name that matches no longer or shorter entry gets 30. Matching is
  // case-sensitive: "system.ping" has 2 but "System.ping" has 30. "ps.simulate" gets 120 through
  // its prefix, while "ps" has no dot and stays at 30.
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"system.ping", 2},
      {"system.version", 5},
      {"backup.restore", 300},
      {"backup.create", 300},
      {"imports.run", 300},
      {"imports.run_repaired_csv", 300},
      {"imports.create_sample_data", 300},
      {"reports.render", 300},
      {"reports_plus.render_custom", 300},
      {"ea_library.cache_run", 300},
      {"imports.list", 30},
      {"tasks.run", 120},
      {"tasks.result", 30},
      {"ai.summary", 120},
      {"ps.simulate", 120},
      {"llm.ask_payload", 120},
      {"cluster.kmeans", 120},
      {"public_profile.generate", 120},
      {"robustness.run_suite", 120},
      {"stress_scenarios.list", 120},
      {"metrics.basic", 30},
      {"computecore.snapshot_params", 30},
      {"psx.simulate", 30},
      {"ps", 30},
      {"System.ping", 30},
      // a prefix matches only with its final dot, an exact name only as a whole
      {"backup", 30},
      {"backups.list", 30},
      {"stress_scenarios", 30},
      {"imports.run_preview", 30},
      {"reports_plus.list_components", 30},
      {"system.ping.extra", 30},
      {"tasks.run_all", 30},
      {"advanced.mfe_mae", 30},
      {"coach.summary", 30},
      {"llm.ask", 120},
  };
  for (const auto& [method, secs] : cases) EXPECT_EQ(rpc_timeout_secs(method), secs) << method;
}

TEST(WireFormat, RequestLine) {
  // The caller's own "__kovra_rpc_token" is there to be overwritten: the line below must carry
  // "tok", not "x".
  auto p = request_params(json::parse(R"({"seed":42,"account_id":"a","__kovra_rpc_token":"x",
      "nested":{"b":1,"a":10000.0},"name":"中文"})"),
                          "tok");
  ASSERT_TRUE(p);
  auto line = request_line(7, "metrics.basic", *p);
  ASSERT_TRUE(line);
  // Compared byte for byte: keys are sorted at both levels, 10000.0 keeps its fraction, the
  // Chinese name is not escaped, and the line ends with a single newline.
  EXPECT_EQ(*line,
            "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"metrics.basic\",\"params\":"
            "{\"__kovra_rpc_token\":\"tok\",\"account_id\":\"a\",\"name\":\"中文\","
            "\"nested\":{\"a\":10000.0,\"b\":1},\"seed\":42}}\n");
  // Null parameters count as none and become an object that holds just the token. The other JSON
  // kinds in the loop below have no place for a token and are refused.
  auto empty = request_params(nullptr, "tok");
  EXPECT_EQ(empty->dump(), R"({"__kovra_rpc_token":"tok"})");
  for (const char* bad : {"[1]", "\"s\"", "3", "true"}) {
    auto r = request_params(json::parse(bad), "tok");
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().text, kNonObjectParams);
  }
  // Text that is not UTF-8 cannot be written as JSON: a Json error, not a crash.
  json broken = {{"s", std::string("\xff")}};
  EXPECT_EQ(request_line(1, "m", broken).error().kind, ErrorCode::JsonParse);
}

// Parameters nested `levels` deep in all (the parameters object is the first level).
json nested_params(std::size_t levels) {
  json inner = 1;
  // Starts at 1 because the enclosing object is the first level. For `levels` = 3 the loop runs
  // twice, giving {"deep":[[1]]}, which is three deep.
  for (std::size_t i = 1; i < levels; ++i) inner = json::array({std::move(inner)});
  return json{{"deep", std::move(inner)}};
}

TEST(WireFormat, ParametersTooDeepForTheEngineAreRefusedBeforeSending) {
  const std::size_t most = kMaxRequestNesting - 1;  // the request line adds one level
  auto fits = request_params(nested_params(most), "tok");
  ASSERT_TRUE(fits);
  auto line = request_line(1, "system.ping", *fits);
  ASSERT_TRUE(line);
  // Measures the depth of the finished line by counting brackets as they open and close. This
  // works because no string in this request contains a bracket. The parameters give
  // kMaxRequestNesting - 1 levels and the line's own object gives the last.
  std::size_t depth = 0, deepest = 0;
  for (char c : *line) {
    if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    if (c == ']' || c == '}') --depth;
  }
  EXPECT_EQ(deepest, kMaxRequestNesting);
  // One level more is already refused by request_params, so no line is ever built from such
  // parameters.
  auto refused = request_params(nested_params(most + 1), "tok");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ErrorCode::RpcInvalidParams);
}

TEST(WireFormat, ReplyLines) {
  struct Case {
    const char* line;
    enum { Result, Error, Notification, Neither } kind;
  };
  // The rows fix what makes a reply: "jsonrpc" must be present as a string, though its text may be
  // "1"; the id must be a non-negative integer given once; an error code must be a string. A
  // result wins over an error or method beside it, and a repeated unknown member does no harm. A
  // notification may lack "jsonrpc" but may not give it as a number, and an id in it is ignored.
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":7,"result":null})", Case::Result},
      {R"({"id":7,"jsonrpc":"1","result":1,"error":{"code":"X","message":"m"},"method":"a"})",
       Case::Result},
      {R"({"jsonrpc":"2.0","id":7,"error":{"code":"RPC.X","message":"m","data":null}})",
       Case::Error},
      {R"({"jsonrpc":"2.0","id":7,"error":{"code":-32600,"message":"m"}})", Case::Neither},
      {R"({"jsonrpc":"2.0","id":-1,"result":1})", Case::Neither},
      {R"({"jsonrpc":"2.0","id":1.5,"result":1})", Case::Neither},
      {R"({"jsonrpc":"2.0","id":"7","result":1})", Case::Neither},
      {R"({"id":7,"result":1})", Case::Neither},
      {R"({"jsonrpc":"2.0","id":7,"id":8,"result":1})", Case::Neither},
      {R"({"jsonrpc":"2.0","id":7,"result":1,"x":1,"x":2})", Case::Result},
      {R"({"method":"task.progress","params":{"a":1}})", Case::Notification},
      {R"({"jsonrpc":"2.0","method":"system.ready","id":"x"})", Case::Notification},
      {R"({"jsonrpc":2,"method":"system.ready"})", Case::Neither},
      {R"({"jsonrpc":"2.0","params":{}})", Case::Neither},
      {"", Case::Neither},
  };
  for (const auto& c : cases) {
    auto r = parse_response(c.line);
    // A line is tried as an event only after it fails as a reply, so a line with both an id and a
    // method, like the second row, counts as a reply.
    auto e = r ? std::nullopt : parse_event(c.line);
    const auto kind = r   ? (std::holds_alternative<json>(r->outcome) ? Case::Result : Case::Error)
                      : e ? Case::Notification
                          : Case::Neither;
    EXPECT_EQ(kind, c.kind) << c.line;
  }
  auto err = parse_response(
      R"({"jsonrpc":"2.0","id":3,"error":{"code":"RPC.INVALID_PARAMS","message":"m","data":{"k":1}}})");
  ASSERT_TRUE(err);
  const auto& e = std::get<RpcError>(err->outcome);
  EXPECT_EQ(e.code, "RPC.INVALID_PARAMS");
  EXPECT_EQ(e.data->dump(), R"({"k":1})");
  // A null "data" is read as no data at all, so callers need to test only whether the optional is
  // set.
  EXPECT_FALSE(std::get<RpcError>(
                   parse_response(
                       R"({"jsonrpc":"2.0","id":3,"error":{"code":"C","message":"m","data":null}})")
                       ->outcome)
                   .data);
  auto ev = parse_event(R"({"method":"system.ready"})");
  // Missing "params" are not an error; the event carries null in their place.
  EXPECT_TRUE(ev->params.is_null());
  // The name gains the prefix "kovra-" and its dot becomes a dash.
  EXPECT_EQ(event_name_for("task.progress"), "kovra-task-progress");
}

}  // namespace
}  // namespace kovra::sidecar
