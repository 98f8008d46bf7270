// The engine's JSON-RPC server over a pair of streams: the token check, error replies to bad input,
// pings beside long methods and handler exceptions.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <sstream>
#include <thread>

#include "line_sink.hpp"
#include "methods/all_methods.hpp"
#include "rpc/server.hpp"
#include "rpc/token_check.hpp"

namespace kovra::engine {
namespace {

using nlohmann::json;
using testing::LineSink;

// Hands request lines straight to the server and reads its replies from a sink, so no second
// process is needed. The request helper puts the token inside params, and ServerFixture joins a
// method table, the sink and a server that expects that token. Replies can come in another order
// than the requests, so tests either hold a handler at a gate or match replies by id. A gate has
// to be opened before the test waits for the reply it holds back.
constexpr const char* kToken = "6f1c2a9e-3b7d-4c8e-9f10-112233445566";

// params is taken by value, so adding the token leaves the caller's object alone. With with_token
// false the line keeps whatever token params already hold, or none.
std::string request(const json& id, const std::string& method, json params = json::object(),
                    bool with_token = true) {
  if (with_token && params.is_object()) params["__kovra_rpc_token"] = kToken;
  return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump();
}

// Members are built from top to bottom and destroyed in reverse. The server stands last, so the
// table and both streams are ready before it and outlive it.
struct ServerFixture {
  explicit ServerFixture(methods::MethodTable t) : table(std::move(t)) {}
  methods::MethodTable table;
  LineSink sink;
  std::ostream out{&sink};
  std::ostringstream diag;
  rpc::Server server{table, methods::MethodContext{}, out, diag,
                     rpc::ServerOptions{kToken, 2, 1u << 20, {}}};
};

// The unequal pairs differ in the last character or in length alone, so a compare that stopped at
// the shorter token would fail here.
TEST(TokenCheck, ComparesWholeTokens) {
  EXPECT_TRUE(rpc::tokens_equal("abc", "abc"));
  EXPECT_FALSE(rpc::tokens_equal("abc", "abd"));
  EXPECT_FALSE(rpc::tokens_equal("abc", "ab"));
  EXPECT_FALSE(rpc::tokens_equal("abc", "abcd"));
  EXPECT_FALSE(rpc::tokens_equal("abc", ""));
}

TEST(RpcServer, BadInputGetsErrorRepliesAndTheLoopGoesOn) {
  ServerFixture f(methods::build_method_table());
  struct Case {
    std::string line;
    json id;
    std::string code;
  };
  // The cases also fix the order of the checks: id 8 has array params and no token, yet gets
  // INVALID_PARAMS, so the shape is judged before the token. The reply carries the request's id
  // where a usable one is found, even behind the deep part as with late-id, and null otherwise.
  const std::vector<Case> cases = {
      {"{not json", nullptr, "RPC.PARSE_ERROR"},
      {"[1,2]", nullptr, "RPC.INVALID_REQUEST"},
      {R"({"jsonrpc":"2.0","id":{"x":1},"method":"system.ping"})", nullptr, "RPC.INVALID_REQUEST"},
      {R"({"jsonrpc":"2.0","id":7,"method":42})", 7, "RPC.INVALID_REQUEST"},
      {R"({"jsonrpc":"2.0","id":8,"method":"system.ping","params":[1]})", 8, "RPC.INVALID_PARAMS"},
      {request(9, "no.such_method"), 9, "RPC.METHOD_NOT_FOUND"},
      // Refused for its nesting, yet answered under its own id so the caller is not left waiting.
      {R"({"id":13,"method":"system.ping","params":{"a":)" + std::string(100000, '[') +
           std::string(100000, ']') + "}}",
       13, "RPC.INVALID_REQUEST"},
      {R"({"method":"system.ping","params":{"a":)" + std::string(300, '[') + std::string(300, ']') +
           R"(},"id":"late-id"})",
       "late-id", "RPC.INVALID_REQUEST"},
      {R"({"id":)" + std::string(300, '[') + std::string(300, ']') + R"(,"method":"system.ping"})",
       nullptr, "RPC.INVALID_REQUEST"},
      {std::string(300, '[') + std::string(300, ']'), nullptr, "RPC.INVALID_REQUEST"},
      {"\xff\xfe\x00garbage", nullptr, "RPC.PARSE_ERROR"},
      {request(10, "system.ping", json::object(), false), 10, "RPC.UNAUTHORIZED"},
      {request(11, "system.ping", json{{"__kovra_rpc_token", "wrong"}}, false), 11,
       "RPC.UNAUTHORIZED"},
  };
  for (const auto& c : cases) f.server.handle_line(c.line);
  f.server.handle_line(request(12, "system.ping"));
  // One reply for each bad line and one for the ping. Below, lines[i] is compared with cases[i],
  // so these replies must keep the order of the input.
  auto lines = f.sink.wait_for(cases.size() + 1);
  ASSERT_EQ(lines.size(), cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(lines[i]["id"], cases[i].id);
    EXPECT_EQ(lines[i]["error"]["code"], cases[i].code);
    EXPECT_TRUE(lines[i]["error"]["message"].is_string());
  }
  EXPECT_EQ(lines.back()["id"], 12);
  EXPECT_TRUE(lines.back().contains("result"));
  EXPECT_EQ(f.diag.str().find(kToken), std::string::npos) << "the token must never be logged";
}

// The idle step runs once the last request in flight has answered, never while one still runs.
TEST(RpcServer, IdleStepRunsWhenNoRequestIsInFlight) {
  methods::MethodTable table;
  std::promise<void> release;
  // A shared future can be copied along with the handler that captures it; a plain future can only
  // be moved.
  std::shared_future<void> gate = release.get_future().share();
  table.add("test.slow", [gate](methods::MethodContext&, const json&) -> Result<json> {
    gate.wait();
    return json{{"done", true}};
  });
  table.add("test.quick", [](methods::MethodContext&, const json&) -> Result<json> {
    return json{{"done", true}};
  });
  std::atomic<int> idle{0};
  LineSink sink;
  std::ostream out{&sink};
  std::ostringstream diag;
  rpc::Server server{table, methods::MethodContext{}, out, diag,
                     rpc::ServerOptions{kToken, 2, 1u << 20, [&idle] { ++idle; }}};
  server.handle_line(request(1, "test.slow"));
  server.handle_line(request(2, "test.quick"));
  ASSERT_EQ(sink.wait_for(1).size(), 1u);
  // The quick call has answered, but the slow one still waits at its gate, so the step must not
  // have run.
  EXPECT_EQ(idle.load(), 0);
  release.set_value();
  ASSERT_EQ(sink.wait_for(2).size(), 2u);
  // Ends the first busy spell before request 3 starts. If the two overlapped, there could be one
  // idle moment instead of two.
  server.drain();
  server.handle_line(request(3, "test.quick"));
  ASSERT_EQ(sink.wait_for(3).size(), 3u);
  server.drain();
  // The step follows the answer on its worker: the two idle moments give two steps.
  for (int k = 0; k < 1000000 && idle.load() < 2; ++k) std::this_thread::yield();
  EXPECT_EQ(idle.load(), 2);
}

TEST(RpcServer, PingAnswersWhileALongMethodRuns) {
  methods::MethodTable table = methods::build_method_table();
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  table.add("test.slow", [gate](methods::MethodContext&, const json&) -> Result<json> {
    gate.wait();
    return json{{"done", true}};
  });
  ServerFixture f(std::move(table));
  f.server.handle_line(request(1, "test.slow"));
  f.server.handle_line(request(2, "system.ping"));
  auto first = f.sink.wait_for(1);
  ASSERT_EQ(first.size(), 1u);
  // The ping was sent second but answers first, because request 1 cannot finish until the gate
  // opens.
  EXPECT_EQ(first[0]["id"], 2);
  release.set_value();
  auto both = f.sink.wait_for(2);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1]["id"], 1);
  EXPECT_EQ(both[1]["result"]["done"], true);
}

TEST(RpcServer, HandlerExceptionsBecomeErrorReplies) {
  methods::MethodTable table;
  // get<int> throws for the text value and succeeds for 3, so one handler covers both outcomes.
  table.add("test.type_error", [](methods::MethodContext&, const json& p) -> Result<json> {
    return json{{"n", p.at("n").get<int>()}};
  });
  ServerFixture f(std::move(table));
  f.server.handle_line(request("a", "test.type_error", json{{"n", "text"}}));
  f.server.handle_line(request("b", "test.type_error", json{{"n", 3}}));
  auto lines = f.sink.wait_for(2);
  ASSERT_EQ(lines.size(), 2u);
  // The two replies may come in either order, so they are told apart by id.
  for (const auto& l : lines) {
    if (l["id"] == "a") {
      EXPECT_EQ(l["error"]["code"], "RPC.INVALID_PARAMS");
    }
    if (l["id"] == "b") {
      EXPECT_EQ(l["result"]["n"], 3);
    }
  }
}

TEST(RpcServer, TokenIsNotHandedToMethods) {
  methods::MethodTable table;
  table.add("test.echo", [](methods::MethodContext&, const json& p) -> Result<json> { return p; });
  ServerFixture f(std::move(table));
  f.server.handle_line(request(1, "test.echo", json{{"a", 1}}));
  auto lines = f.sink.wait_for(1);
  ASSERT_EQ(lines.size(), 1u);
  // The request did carry the token, so an echo of exactly the caller's params shows it was
  // removed before the handler ran.
  EXPECT_EQ(lines[0]["result"], (json{{"a", 1}}));
}

}  // namespace
}  // namespace kovra::engine
