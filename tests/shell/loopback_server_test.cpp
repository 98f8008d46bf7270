#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "asset_fixture.hpp"
#include "shell/http_server.hpp"

namespace kovra::shell {
namespace {
namespace fs = std::filesystem;

int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

class LoopbackServerTest : public ::testing::Test {
 protected:
  LoopbackServerTest()
      : port_(free_port()),
        access_(port_, "secret", "code"),
        assets_(fixture_.table, kPolicy),
        dispatcher_(CommandTable::builtin(), 2),
        plugins_(
            events_, [] { return nullptr; }, [this](int code) { exit_code_ = code; }),
        uploads_(fs::temp_directory_path() / ("kovra-uploads-" + std::to_string(::getpid()))),
        server_(ServerParts{access_, assets_, dispatcher_, plugins_, events_,
                            [this] { return uploads_; }}) {}

  void SetUp() override {
    ASSERT_TRUE(server_.bind(port_));
    thread_ = std::thread([this] { server_.run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    for (int i = 0; i < 100 && !client_->Get("/"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void TearDown() override {
    server_.stop();
    thread_.join();
    fs::remove_all(uploads_);
  }

  httplib::Headers session() const { return {{"Cookie", "kovra_session=secret"}}; }
  httplib::Result ipc(const std::string& name, const std::string& body, httplib::Headers h = {}) {
    if (h.empty()) h = session();
    return client_->Post(("/ipc/" + name).c_str(), h, body, "application/json");
  }

  int port_;
  AssetFixture fixture_;
  AccessGuard access_;
  AssetStore assets_;
  Dispatcher dispatcher_;
  EventHub events_;
  std::atomic<int> exit_code_{-1};
  PluginHost plugins_;
  fs::path uploads_;
  LoopbackServer server_;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(LoopbackServerTest, PageNeedsTheExchangedCode) {
  EXPECT_EQ(client_->Get("/")->status, 403);
  EXPECT_EQ(client_->Get("/?kovra_code=wrong")->status, 403);
  auto ok = client_->Get("/?kovra_code=code");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 302);
  EXPECT_EQ(ok->get_header_value("Location"), "/");
  EXPECT_EQ(ok->get_header_value("Set-Cookie"),
            "kovra_session=secret; HttpOnly; SameSite=Strict; Path=/");
  EXPECT_EQ(client_->Get("/?kovra_code=code")->status, 403) << "the code works once";

  auto page = client_->Get("/", session());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("'nonce-"), std::string::npos);
  // Bodies go out as they are, never compressed again on the way.
  httplib::Headers accepting = session();
  accepting.emplace("Accept-Encoding", "br, gzip, deflate");
  auto script = client_->Get("/assets/index-AbCd1234.js", accepting);
  EXPECT_FALSE(script->has_header("Content-Encoding"));
  EXPECT_EQ(script->body, "console.log(1)");
  auto version = client_->Get("/kovra-version.json", session());
  EXPECT_EQ(version->body, "{\"version\":\"1.0.131\"}\n");
  EXPECT_FALSE(version->has_header("Content-Security-Policy"));
}

TEST_F(LoopbackServerTest, ForeignHostOrOriginIsRefused) {
  httplib::Headers rebound = session();
  rebound.emplace("Host", "evil.example:" + std::to_string(port_));
  EXPECT_EQ(client_->Get("/", rebound)->status, 403);
  EXPECT_EQ(ipc("kovra_log", R"({"payload":["info","x"]})", rebound)->status, 403);

  httplib::Headers cross = session();
  cross.emplace("Origin", "http://evil.example");
  auto r = ipc("kovra_log", R"({"payload":["info","x"]})", cross);
  EXPECT_EQ(r->status, 403);
  EXPECT_EQ(r->get_header_value("Content-Type"), "text/plain; charset=utf-8");

  EXPECT_EQ(ipc("kovra_log", "{}", {{"Cookie", "kovra_session=guess"}})->status, 403);
}

TEST_F(LoopbackServerTest, CommandAnswersKeepTheirThreeForms) {
  dispatcher_.manage(std::make_shared<AppState>(nullptr, std::make_shared<DataDir>(), "/tmp"));
  httplib::Headers own = session();
  own.emplace("Origin", "http://127.0.0.1:" + std::to_string(port_));
  auto ok = ipc("kovra_log", R"({"payload":{"level":"info","msg":"hello"}})", own);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "null");
  auto unknown = ipc("kovra_nope", "{}");
  EXPECT_EQ(unknown->status, 400);
  EXPECT_EQ(unknown->body, R"("Command kovra_nope not found")");
  auto bad = ipc("kovra_log", R"({"payload":"x"})");
  EXPECT_EQ(bad->status, 400);
  EXPECT_NE(bad->body.find("struct LogPayload"), std::string::npos);
  auto acl = ipc("plugin%3Afs%7Cread_file", "{}");
  EXPECT_EQ(acl->status, 400);
  EXPECT_EQ(acl->body, R"("Command plugin:fs|read_file not allowed by ACL")");
  auto dialog = ipc("plugin%3Adialog%7Copen", "{}");
  EXPECT_EQ(dialog->body, R"("dialog unavailable")");
  auto os = ipc("plugin%3Aos%7Cplatform", "{}");
  EXPECT_EQ(os->body, R"("linux")");
}

TEST_F(LoopbackServerTest, EventsReachTheListeningStream) {
  std::string received;
  std::atomic<bool> done{false};
  httplib::Client sse("127.0.0.1", port_);
  std::thread reader([&] {
    sse.Get("/events?stream=page1", session(), [&](const char* data, std::size_t n) {
      received.append(data, n);
      if (received.find("event: kovra-test") != std::string::npos &&
          received.find("\n\n", received.find("event: kovra-test")) != std::string::npos)
        done = true;
      return !done.load();
    });
  });
  auto listen = ipc("plugin%3Aevent%7Clisten", R"({"event":"kovra-test","stream":"page1"})");
  ASSERT_EQ(listen->status, 200) << listen->body;
  EXPECT_TRUE(nlohmann::json::parse(listen->body).is_number_unsigned());
  events_.emit("kovra-test", {{"n", 1}});
  reader.join();
  EXPECT_EQ(received.rfind("event: kovra-stream-open\ndata: {}\n\n", 0), 0u);
  EXPECT_NE(received.find("event: kovra-test\ndata: {\"n\":1}\n\n"), std::string::npos);
  EXPECT_EQ(ipc("plugin%3Aevent%7Clisten", R"({"event":"bad name","stream":"page1"})")->status,
            400);
}

TEST_F(LoopbackServerTest, UploadsAreStoredPrivatelyUnderFreshNames) {
  auto r = client_->Post("/upload?name=..%2F..%2Freport.htm", session(), "<html>x</html>",
                         "application/octet-stream");
  ASSERT_EQ(r->status, 200) << r->body;
  const fs::path stored = nlohmann::json::parse(r->body)["path"].get<std::string>();
  EXPECT_EQ(stored.parent_path(), uploads_);
  EXPECT_NE(stored.filename().string().find("report.htm"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(stored.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(stored);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<html>x</html>");
  EXPECT_EQ(client_->Post("/upload?name=a", "x", "application/octet-stream")->status, 403);
}

TEST_F(LoopbackServerTest, ProcessExitReachesTheShell) {
  EXPECT_EQ(ipc("plugin%3Aprocess%7Cexit", R"({"code":3})")->status, 200);
  EXPECT_EQ(exit_code_.load(), 3);
}

}  // namespace
}  // namespace kovra::shell
