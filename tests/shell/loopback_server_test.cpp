// The loopback server that serves the page: the exchanged code, foreign hosts refused, command
// answers, events and uploads.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "asset_fixture.hpp"
#include "commands/input_file.hpp"
#include "raw_socket.hpp"
#include "shell/http_server.hpp"

namespace kovra::shell {
namespace {
namespace fs = std::filesystem;

// Starts the real loopback server on a free port for each test and talks to it over HTTP, with an
// ordinary client or with raw sockets where the bytes or their timing matter. The fixture wires
// access rules, assets, commands, events and plugins into one server and runs it on its own
// thread, while the tests change the shared atomics for window, engine state and exit code from
// outside. SetUp binds before it starts the thread and waits for a first answer; TearDown stops
// the server before joining.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // The port in the address was left at 0, so the kernel chose one at bind; getsockname writes
  // that choice back into the struct, in network byte order.
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A window whose controls do nothing: the shell as it runs with a native window.
struct QuietWindow final : NativeWindow {
  void minimize() override {}
  void toggle_maximize() override {}
  void maximize() override {}
  void unmaximize() override {}
  void close() override {}
  void start_dragging() override {}
  void focus_and_restore() override {}
  bool is_maximized() override { return false; }
  nlohmann::json open_dialog(const nlohmann::json&) override { return nullptr; }
  nlohmann::json save_dialog(const nlohmann::json&) override { return nullptr; }
  nlohmann::json message_dialog(const nlohmann::json&) override { return "Ok"; }
};

ServerLimits test_limits() {
  ServerLimits l;
  // Short enough for the slow-peer test to see the time-out pass within its two seconds of
  // sending.
  l.header_time = std::chrono::milliseconds(1000);
  return l;
}

class LoopbackServerTest : public ::testing::Test {
 protected:
  LoopbackServerTest()
      : port_(free_port()),
        access_(port_, "secret", "code"),
        assets_(fixture_.table, kPolicy),
        dispatcher_(CommandTable::builtin(), 2),
        plugins_(
            events_, [this] { return window_.load(); }, [this](int code) { exit_code_ = code; }),
        uploads_(fs::temp_directory_path() / ("kovra-uploads-" + std::to_string(::getpid()))),
        server_(ServerParts{access_, assets_, dispatcher_, plugins_, events_,
                            [this] { return uploads_; }, test_limits(),
                            [this] { return engine_ready_.load(); }}) {}

  void SetUp() override {
    ASSERT_TRUE(server_.bind(port_));
    thread_ = std::thread([this] { server_.run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    // Only a guard against a hanging server: answers are expected at once.
    client_->set_read_timeout(std::chrono::seconds(10));
    // Any answer ends the wait, even the 403 this request gets for lack of a cookie, since only a
    // failed connection makes the result false. At most 100 tries are made, 10 ms apart.
    for (int i = 0; i < 100 && !client_->Get("/"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void TearDown() override {
    // run() has to be told to stop before the join, which would otherwise wait for ever. The
    // upload folder goes last, when the server thread can no longer write to it.
    server_.stop();
    thread_.join();
    fs::remove_all(uploads_);
  }

  httplib::Headers session() const { return {{"Cookie", "kovra_session=secret"}}; }
  // The name goes into the URL as given, so callers percent-encode it: "plugin%3Aos%7Cplatform"
  // stands for "plugin:os|platform". The session cookie is added only when no headers are passed;
  // a caller with its own headers has to include it.
  httplib::Result ipc(const std::string& name, const std::string& body, httplib::Headers h = {}) {
    if (h.empty()) h = session();
    return client_->Post(("/ipc/" + name).c_str(), h, body, "application/json");
  }
  std::string host_line() const { return "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"; }
  // The answer head and body of one hand-written request.
  std::string raw(const std::string& request) {
    RawSocket s(port_);
    s.send(request);
    return s.read_until("\r\n\r\n", std::chrono::seconds(10));
  }

  // The order of these members is also their order of construction: the port comes before the
  // guard that checks it, the fixture before the store over its table, and all parts before the
  // server that is given them. Destruction runs the other way, so the server goes before its
  // parts.
  int port_;
  AssetFixture fixture_;
  AccessGuard access_;
  AssetStore assets_;
  Dispatcher dispatcher_;
  EventHub events_;
  // -1 means that no exit was requested. The callback that sets it is triggered by requests to the
  // server, not by the test's own thread, hence the atomic.
  std::atomic<int> exit_code_{-1};
  // Null stands for running in a browser tab without a native window; only the exit test sets a
  // window.
  std::atomic<NativeWindow*> window_{nullptr};
  std::atomic<bool> engine_ready_{false};
  PluginHost plugins_;
  fs::path uploads_;
  LoopbackServer server_;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(LoopbackServerTest, PageNeedsTheExchangedCode) {
  EXPECT_EQ(client_->Get("/")->status, 403);
  // A wrong code is refused without using up the right one, which still works on the next line.
  EXPECT_EQ(client_->Get("/?kovra_code=wrong")->status, 403);
  auto ok = client_->Get("/?kovra_code=code");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 302);
  // The redirect goes to the bare path, so the code does not stay in the address the browser
  // shows.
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
  // This script is so short that its Brotli stream is no smaller than the file, so it goes out
  // plain although the client takes br.
  EXPECT_FALSE(script->has_header("Content-Encoding"));
  EXPECT_EQ(script->body, "console.log(1)");
  auto version = client_->Get("/kovra-version.json", session());
  EXPECT_EQ(version->body, "{\"version\":\"1.0.131\"}\n");
  EXPECT_FALSE(version->has_header("Content-Security-Policy"));
}

// A script whose stored stream is smaller than the file goes out as that stream to a client that
// takes Brotli, and as the file to one that does not; both answers say that they vary by it.
TEST_F(LoopbackServerTest, PrecompressedScriptFollowsAcceptEncoding) {
  // The client must hand over the body as received, or a decoded body would be compared with the
  // stored stream.
  client_->set_decompress(false);
  const auto& file = fixture_.files.back();
  ASSERT_EQ(file.first, "/assets/pages-Big.js");
  const std::string& stream = fixture_.blobs.back();
  struct Case {
    const char* accept;  // nullptr: no Accept-Encoding header
    bool stream_sent;
  };
  for (const Case c : {Case{"gzip, deflate, br, zstd", true}, Case{"br;q=0.8", true},
                       Case{"gzip, deflate", false}, Case{"br;q=0", false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.accept ? c.accept : "(absent)");
    httplib::Headers h = session();
    if (c.accept) h.emplace("Accept-Encoding", c.accept);
    auto res = client_->Get(file.first, h);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    // Vary is expected on the plain answers too, because a cache must not give one client's form
    // to another.
    EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.stream_sent ? "br" : "");
    // The length has to be that of the form actually sent: the stream's when it is coded, the
    // file's when it is not.
    EXPECT_EQ(res->get_header_value("Content-Length"),
              std::to_string(c.stream_sent ? stream.size() : file.second.size()));
    EXPECT_EQ(res->body, c.stream_sent ? stream : file.second);
  }
  // What is not sent precompressed carries neither header, whatever the client takes.
  httplib::Headers h = session();
  h.emplace("Accept-Encoding", "br");
  for (const char* path : {"/assets/logo-x.png", "/assets/index-AbCd1234.js", "/"}) {
    SCOPED_TRACE(path);
    auto res = client_->Get(path, h);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_FALSE(res->has_header("Content-Encoding"));
    EXPECT_FALSE(res->has_header("Vary"));
  }
  EXPECT_EQ(client_->Get("/assets/logo-x.png", h)->body, fixture_.files[1].second);
}

// The built files, named by their content, may be kept by the browser for good; the page (fresh
// nonce each time), other files and a missing file answered with the page may not.
TEST_F(LoopbackServerTest, OnlyContentNamedFilesAreKept) {
  struct Case {
    const char* path;
    bool kept;
  };
  for (const Case c : {Case{"/assets/index-AbCd1234.js", true}, Case{"/assets/logo-x.png", true},
                       Case{"/assets/pages-Big.js", true}, Case{"/", false},
                       Case{"/kovra-version.json", false}, Case{"/assets/missing-x.js", false}}) {
    SCOPED_TRACE(c.path);
    auto res = client_->Get(c.path, session());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // 31536000 seconds are 365 days. The missing script shows that the choice follows the file
    // served and not the path asked for: otherwise the browser would keep the page under a
    // script's name for a year.
    EXPECT_EQ(res->get_header_value("Cache-Control"),
              c.kept ? "public, max-age=31536000, immutable" : "");
  }
}

TEST_F(LoopbackServerTest, ForeignHostOrOriginIsRefused) {
  // The cookie is valid here, so the refusal can come only from the Host header, even though its
  // port is right.
  httplib::Headers rebound = session();
  rebound.emplace("Host", "evil.example:" + std::to_string(port_));
  EXPECT_EQ(client_->Get("/", rebound)->status, 403);
  EXPECT_EQ(ipc("kovra_log", R"({"payload":["info","x"]})", rebound)->status, 403);

  // The client sends its usual Host and a good cookie this time, leaving the foreign Origin as the
  // one thing to refuse.
  httplib::Headers cross = session();
  cross.emplace("Origin", "http://evil.example");
  auto r = ipc("kovra_log", R"({"payload":["info","x"]})", cross);
  EXPECT_EQ(r->status, 403);
  EXPECT_EQ(r->get_header_value("Content-Type"), "text/plain; charset=utf-8");

  // Passing headers replaces the default session, so this call carries only the wrong cookie.
  EXPECT_EQ(ipc("kovra_log", "{}", {{"Cookie", "kovra_session=guess"}})->status, 403);
}

TEST_F(LoopbackServerTest, CommandAnswersKeepTheirThreeForms) {
  dispatcher_.manage(std::make_shared<AppState>(nullptr, std::make_shared<DataDir>(), "/tmp"));
  httplib::Headers own = session();
  own.emplace("Origin", "http://127.0.0.1:" + std::to_string(port_));
  // A command that succeeds answers 200 with its result as JSON, here null. The failures below
  // answer 400 with a JSON string, whether the name is unknown, the arguments do not fit or the
  // command is not allowed.
  auto ok = ipc("kovra_log", R"({"payload":{"level":"info","msg":"hello"}})", own);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "null");
  auto unknown = ipc("kovra_nope", "{}");
  EXPECT_EQ(unknown->status, 400);
  EXPECT_EQ(unknown->body, R"("Command kovra_nope not found")");
  auto bad = ipc("kovra_log", R"({"payload":"x"})");
  EXPECT_EQ(bad->status, 400);
  EXPECT_NE(bad->body.find("struct LogPayload"), std::string::npos);
  // %3A and %7C decode to ":" and "|", and the message shows the decoded name.
  auto acl = ipc("plugin%3Afs%7Cread_file", "{}");
  EXPECT_EQ(acl->status, 400);
  EXPECT_EQ(acl->body, R"("Command plugin:fs|read_file not allowed by ACL")");
  // No window is set in this test, so there is nothing that could show a dialog.
  auto dialog = ipc("plugin%3Adialog%7Copen", "{}");
  EXPECT_EQ(dialog->body, R"("dialog unavailable")");
  auto os = ipc("plugin%3Aos%7Cplatform", "{}");
  EXPECT_EQ(os->body, R"("linux")");
}

TEST_F(LoopbackServerTest, EventsReachTheListeningStream) {
  // Only the reader thread writes this string; the test looks at it after the join, so it needs no
  // lock.
  std::string received;
  std::atomic<bool> done{false};
  httplib::Client sse("127.0.0.1", port_);
  std::thread reader([&] {
    sse.Get("/events?stream=page1", session(), [&](const char* data, std::size_t n) {
      received.append(data, n);
      // Data may arrive in pieces of any size, so finding the event's name is not enough: the
      // blank line that ends the event must have come as well.
      if (received.find("event: kovra-test") != std::string::npos &&
          received.find("\n\n", received.find("event: kovra-test")) != std::string::npos)
        done = true;
      // Returning false makes the client drop the endless stream, which is what lets the reader
      // thread finish.
      return !done.load();
    });
  });
  // The reader may not have opened its stream yet, so this call relies on listen waiting for the
  // stream to be registered. The event is emitted only after the answer, when the listener surely
  // exists.
  auto listen = ipc("plugin%3Aevent%7Clisten", R"({"event":"kovra-test","stream":"page1"})");
  ASSERT_EQ(listen->status, 200) << listen->body;
  EXPECT_TRUE(nlohmann::json::parse(listen->body).is_number_unsigned());
  events_.emit("kovra-test", {{"n", 1}});
  reader.join();
  // rfind with position 0 tests for a prefix: the opening event has to be the very first thing on
  // the stream.
  EXPECT_EQ(received.rfind("event: kovra-stream-open\ndata: {}\n\n", 0), 0u);
  EXPECT_NE(received.find("event: kovra-test\ndata: {\"n\":1}\n\n"), std::string::npos);
  EXPECT_EQ(ipc("plugin%3Aevent%7Clisten", R"({"event":"bad name","stream":"page1"})")->status,
            400);
}

TEST_F(LoopbackServerTest, UploadsAreStoredPrivatelyUnderTheirOwnNames) {
  // The name decodes to "../../report.htm", of which only the last part may be kept.
  auto r = client_->Post("/upload?name=..%2F..%2Freport.htm", session(), "<html>x</html>",
                         "application/octet-stream");
  ASSERT_EQ(r->status, 200) << r->body;
  const fs::path stored = nlohmann::json::parse(r->body)["path"].get<std::string>();
  // A fresh private folder per upload keeps the user's own file name.
  EXPECT_EQ(stored.parent_path().parent_path(), uploads_);
  EXPECT_EQ(stored.filename(), "report.htm");
  struct stat st {};
  ASSERT_EQ(::stat(stored.c_str(), &st), 0);
  // Only the owner may read or write the file, and below only the owner may enter its folder.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(stored.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::ifstream in(stored);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<html>x</html>");
  // This overload takes no headers, so the request has no cookie and "x" is its body.
  EXPECT_EQ(client_->Post("/upload?name=a", "x", "application/octet-stream")->status, 403);
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(LoopbackServerTest, UploadNamesBecomeSafeFileNames) {
  const std::string han = "报";
  struct Case {
    std::string query;  // percent-encoded as the page sends it
    std::string stored;
  };
  // Names are limited to 120 bytes, and the character used takes 3. With ".htm" there are 116
  // bytes left for the stem: 38 characters make 114, while a 39th would need 117. Without an
  // extension, 40 characters fill the 120 exactly. Slash and backslash both separate folders, a
  // bad byte or a control character becomes one underscore, leading dots go, and a name with
  // nothing left becomes "upload".
  const std::vector<Case> cases{
      {repeat("%E6%8A%A5", 41) + ".htm", repeat(han, 38) + ".htm"},  // cut on characters
      {repeat("%E6%8A%A5", 41), repeat(han, 40)},
      {"r%FFe%C3port.htm", "r_e_port.htm"},  // not UTF-8
      {"..%2F..%2Fevil%5Cname.csv", "name.csv"},
      {"a%3Ab%01c%C2%85.csv", "a_b_c_.csv"},
      {"..", "upload"},
      {".hidden.csv", "hidden.csv"},
      {"", "upload"},
      {"%E4%BA%A4%E6%98%93%20report.xlsx", "交易 report.xlsx"},
  };
  for (const auto& c : cases) {
    auto r = client_->Post(("/upload?name=" + c.query).c_str(), session(), "data",
                           "application/octet-stream");
    ASSERT_TRUE(r) << c.query;
    ASSERT_EQ(r->status, 200) << c.query << ": " << r->body;
    const fs::path stored = nlohmann::json::parse(r->body).at("path").get<std::string>();
    EXPECT_EQ(stored.filename().string(), c.stored) << c.query;
    // size() counts bytes, not characters, and the limit is one of bytes.
    EXPECT_LE(stored.filename().string().size(), 120u);
    EXPECT_EQ(stored.parent_path().parent_path(), uploads_);
    EXPECT_TRUE(fs::is_regular_file(stored));
    // The import commands take the stored path as the user's own file.
    const std::string_view kinds[] = {"htm", "csv", "xlsx"};
    // A name without an extension cannot match any of the accepted kinds, so it is left out.
    if (stored.has_extension())
      EXPECT_TRUE(commands::validate_input_file(stored.string(), kinds, 1 << 20)) << stored;
  }
}

TEST_F(LoopbackServerTest, RefusedOrBrokenUploadsLeaveNoFile) {
  const std::string head =
      "POST /upload?name=big.csv HTTP/1.1\r\n" + host_line() + "Cookie: kovra_session=secret\r\n";
  // 268435456 bytes are 256 MiB. Only the head is sent, so the 413 has to come from the announced
  // length.
  EXPECT_EQ(raw(head + "Content-Length: 268435456\r\n\r\n").rfind("HTTP/1.1 413", 0), 0u);
  // Counts files and empty folders. An upload in progress counts as one through its file, and a
  // folder whose file is gone still counts as one, so zero means that both have been removed.
  auto left_behind = [&] {
    std::size_t n = 0;
    if (fs::exists(uploads_))
      for (const auto& e : fs::recursive_directory_iterator(uploads_))
        n += !e.is_directory() || fs::is_empty(e.path());
    return n;
  };
  // The peer goes away halfway through its body, which is written to disk as it arrives.
  auto partial = std::make_unique<RawSocket>(port_);
  // Announces 1000 bytes and sends 11, so the server is left waiting for the rest.
  partial->send(head + "Content-Length: 1000\r\n\r\nonly a part");
  for (int i = 0; i < 500 && left_behind() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Without seeing the partial file first, the later zero could just mean that nothing had been
  // written yet.
  ASSERT_NE(left_behind(), 0u);
  partial.reset();
  // The server notices the closed connection in its own time, so the test polls for up to five
  // seconds.
  for (int i = 0; i < 500 && left_behind() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(left_behind(), 0u) << "neither the file nor its folder stays";
  EXPECT_EQ(ipc("plugin%3Aos%7Cplatform", "{}")->status, 200);
}

TEST_F(LoopbackServerTest, ProcessExitReachesTheShellOnlyWithAWindow) {
  // In a browser tab the title bar's close button must not end the back end.
  auto headless = ipc("plugin%3Aprocess%7Cexit", R"({"code":3})");
  EXPECT_EQ(headless->status, 400);
  EXPECT_EQ(exit_code_.load(), -1);
  QuietWindow window;
  // From here on the same call counts as coming from a shell with a window. The server reads this
  // pointer while handling requests.
  window_ = &window;
  auto bad = ipc("plugin%3Aprocess%7Cexit", R"({"code":"x"})");
  EXPECT_EQ(bad->status, 400);
  EXPECT_EQ(
      bad->body,
      R"("invalid args `code` for command `exit`: invalid type: string \"x\", expected i32")");
  // The arguments are checked before the callback runs, so a code of the wrong type must not end
  // the shell.
  EXPECT_EQ(exit_code_.load(), -1);
  EXPECT_EQ(ipc("plugin%3Aprocess%7Cexit", R"({"code":3})")->status, 200);
  EXPECT_EQ(exit_code_.load(), 3);
  // The window lives on this test's stack while the server runs on until TearDown, so the pointer
  // is cleared before the object goes.
  window_ = nullptr;
}

// nested(2) gives "[[0]]": the number of levels is the number of arrays around the core.
std::string nested(int levels, const std::string& core = "0") {
  return repeat("[", levels) + core + repeat("]", levels);
}

TEST_F(LoopbackServerTest, DeeplyNestedBodiesAreRefusedAndTheServerStaysUp) {
  const std::string deep = nested(100000);
  const std::vector<std::pair<std::string, std::string>> cases{
      {"kovra_log", R"({"payload":{"level":"info","msg":"m","ctx":)" + deep + "}}"},
      {"kovra_create_account", R"({"account":)" + deep + "}"},
      {"kovra_list_trades", R"({"filter":)" + deep + "}"},
      {"plugin%3Aapp%7Cversion", R"({"extra":)" + deep + "}"},
      {"plugin%3Aevent%7Cemit", R"({"event":"e","payload":)" + deep + "}"},
  };
  for (const auto& [name, body] : cases) {
    auto r = ipc(name, body);
    ASSERT_TRUE(r) << name;
    EXPECT_EQ(r->status, 400) << name;
    EXPECT_NE(r->body.find("nests deeper than 128 levels"), std::string::npos) << r->body;
    // A harmless command after each refused body shows that parsing the deep one did not bring the
    // process down, as running out of stack would.
    EXPECT_EQ(ipc("plugin%3Aos%7Cplatform", "{}")->body, R"("linux")");
  }
  // The limit counts the argument object itself; brackets inside strings do not count.
  dispatcher_.manage(std::make_shared<AppState>(nullptr, std::make_shared<DataDir>(), "/tmp"));
  // The argument object and the payload object are two levels, so 126 arrays reach the limit of
  // 128 exactly and 127 arrays, making 129, go over it.
  auto at_limit =
      ipc("kovra_log", R"({"payload":{"level":"info","msg":"m","ctx":)" + nested(126) + "}}");
  EXPECT_EQ(at_limit->status, 200) << at_limit->body;
  EXPECT_EQ(ipc("kovra_log", R"({"payload":{"level":"info","msg":"m","ctx":)" + nested(127) + "}}")
                ->status,
            400);
  // A thousand brackets in a string are far more than the limit, so a check that merely counted
  // characters would refuse this body.
  auto in_text = ipc("kovra_log", R"({"payload":{"level":"info","msg":")" + repeat("[", 1000) +
                                      R"(","ctx":null}})");
  EXPECT_EQ(in_text->status, 200) << in_text->body;
}

// The keys of an object read from an answer's text, in the order the text holds them.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  // The parameter type matters: ordered_json keeps the members as they were read, whereas the
  // library's plain json sorts them by key and would hide a wrong order.
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST_F(LoopbackServerTest, RecordsWithAFixedMemberOrderKeepItInTheAnswer) {
  // The process number keeps test processes running at the same time out of each other's folders.
  const fs::path ws = fs::temp_directory_path() / ("kovra-order-" + std::to_string(::getpid()));
  fs::create_directories(ws);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((ws / "meta.sqlite").c_str(), &db), SQLITE_OK);
  // The table has only three columns, yet the answer is expected to hold further members such as
  // account_no, so a column the database lacks must not make the command fail.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE accounts (id TEXT, name TEXT, broker TEXT);"
                         "INSERT INTO accounts VALUES ('a', 'A', 'B')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  dispatcher_.manage(
      std::make_shared<AppState>(nullptr, std::make_shared<DataDir>(DataDir{ws}), ws));

  auto accounts = ipc("kovra_list_accounts_local", "{}");
  ASSERT_TRUE(accounts);
  EXPECT_EQ(accounts->status, 200) << accounts->body;
  // Compares the raw text, since the order of members is the very thing under test; the rest of
  // the record is left open except for its last key.
  EXPECT_EQ(accounts->body.rfind(R"([{"id":"a","name":"A","broker":"B","account_no":)", 0), 0u)
      << accounts->body;
  const auto rows = nlohmann::ordered_json::parse(accounts->body);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(keys_of(rows[0]).back(), "record_kind");

  // The component status of an empty data folder: nothing installed.
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // old serves only to tell an unset variable from an empty one.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", ws.c_str(), 1);
  auto status = ipc("kovra_sidecar_component_status", "{}");
  // The environment belongs to the whole process, so it is put back before any assertion can leave
  // the test early.
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->status, 200) << status->body;
  EXPECT_EQ(keys_of(nlohmann::ordered_json::parse(status->body)),
            (std::vector<std::string>{"installed", "source", "path", "sizeBytes", "message"}))
      << status->body;
  fs::remove_all(ws);
}

TEST_F(LoopbackServerTest, BodiesAreCheckedOnTheHeadBeforeBeingRead) {
  // Nothing of these bodies is ever sent: the answer comes on the head alone.
  const std::string huge = "Content-Length: 268435456\r\n\r\n";
  // Without a cookie the answer is 403 although the body is too large as well, so access is
  // checked before size. The request with a cookie further down gets past that check and ends with
  // 413.
  EXPECT_EQ(raw("POST /ipc/kovra_log HTTP/1.1\r\n" + host_line() + huge).rfind("HTTP/1.1 403", 0),
            0u);
  EXPECT_EQ(raw("POST /upload?name=a HTTP/1.1\r\n" + host_line() + huge).rfind("HTTP/1.1 403", 0),
            0u);
  EXPECT_EQ(
      raw("POST /ipc/kovra_log HTTP/1.1\r\nHost: evil.example\r\n" + huge).rfind("HTTP/1.1 403", 0),
      0u);
  EXPECT_EQ(raw("POST /ipc/kovra_log HTTP/1.1\r\n" + host_line() +
                "Cookie: kovra_session=secret\r\n" + huge)
                .rfind("HTTP/1.1 413", 0),
            0u);
  // The padding alone is 32 KiB, which takes the head over the server's limit and gives 431
  // instead of a page or a 403.
  const std::string long_head =
      "GET / HTTP/1.1\r\n" + host_line() + "X-Pad: " + std::string(32 * 1024, 'a') + "\r\n\r\n";
  EXPECT_EQ(raw(long_head).rfind("HTTP/1.1 431", 0), 0u);
  EXPECT_EQ(ipc("plugin%3Aos%7Cplatform", "{}")->status, 200);
}

TEST_F(LoopbackServerTest, AStreamOpensTellingWhetherTheEngineAnswers) {
  const auto opening = [this](const std::string& id) {
    RawSocket s(port_);
    // A raw socket is used because the stream does not end by itself; the test reads one event and
    // drops the connection.
    s.send("GET /events?stream=" + id + " HTTP/1.1\r\n" + host_line() +
           "Cookie: kovra_session=secret\r\n\r\n");
    // The lines of the HTTP head end in CR LF, so its closing blank line does not contain two LF
    // in a row; the first such pair is the end of the opening event.
    const std::string got = s.read_until("\n\n", std::chrono::seconds(10));
    const auto at = got.find("event: kovra-stream-open\n");
    // Cuts out just the event, without the head and any framing before it. If there is none, the
    // whole text is returned, so the failed comparison shows what came instead.
    return at == std::string::npos ? got : got.substr(at, got.find("\n\n", at) + 2 - at);
  };
  EXPECT_EQ(opening("before"), "event: kovra-stream-open\ndata: {}\n\n");
  // The flag is read when a stream opens, so the stream opened next reports true while the earlier
  // one had an empty object.
  engine_ready_ = true;
  EXPECT_EQ(opening("after"), "event: kovra-stream-open\ndata: {\"engineReady\":true}\n\n");
}

TEST_F(LoopbackServerTest, StreamsAndSlowPeersLeaveCommandsAnswering) {
  std::vector<std::unique_ptr<RawSocket>> streams;
  // Each of the 200 streams holds its connection open for the rest of the test, so a server that
  // gave every stream one of a few worker threads would have none left for commands.
  for (int i = 0; i < 200; ++i) {
    auto s = std::make_unique<RawSocket>(port_);
    ASSERT_TRUE(s->connected());
    s->send("GET /events?stream=s" + std::to_string(i) + " HTTP/1.1\r\n" + host_line() +
            "Cookie: kovra_session=secret\r\n\r\n");
    streams.push_back(std::move(s));
  }
  // Waiting for the opening event of each stream makes sure that all are being served before the
  // commands are tried.
  for (auto& s : streams)
    EXPECT_NE(
        s->read_until("kovra-stream-open", std::chrono::seconds(10)).find("kovra-stream-open"),
        std::string::npos);

  // Peers without access that send their head one line at a time.
  std::vector<std::unique_ptr<RawSocket>> slow;
  for (int i = 0; i < 70; ++i) {
    slow.push_back(std::make_unique<RawSocket>(port_));
    // Only the request line is sent, so the server keeps waiting for the end of the head.
    slow.back()->send("GET / HTTP/1.1\r\n");
  }
  // Twenty rounds with a pause of 100 ms take at least two seconds, twice the header time of one
  // second. Each peer sends a line in every round, so a limit that started anew with each byte
  // would never end them.
  for (int i = 0; i < 20; ++i) {
    auto r = ipc("plugin%3Aos%7Cplatform", "{}");
    ASSERT_TRUE(r) << "command " << i << " got no answer";
    EXPECT_EQ(r->body, R"("linux")");
    EXPECT_EQ(client_->Get("/", session())->status, 200);
    for (auto& s : slow) s->send("X-Slow: " + std::to_string(i) + "\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The header time-out ends them although each keeps sending.
  for (auto& s : slow) EXPECT_TRUE(s->closed_within(std::chrono::seconds(5)));

  // Events still reach an open stream.
  ASSERT_EQ(ipc("plugin%3Aevent%7Clisten", R"({"event":"kovra-test","stream":"s7"})")->status, 200);
  events_.emit("kovra-test", {{"n", 7}});
  // The listener was registered for stream s7, which is the one at index 7; it has stayed open
  // through all the load above.
  EXPECT_NE(streams[7]->read_until("{\"n\":7}", std::chrono::seconds(10)).find("{\"n\":7}"),
            std::string::npos);
}

TEST_F(LoopbackServerTest, MalformedCallsGetTheBridgeRejection) {
  // The empty name leaves two spaces in the message, one on each side of it.
  auto empty = ipc("", "{}");
  EXPECT_EQ(empty->status, 400);
  EXPECT_EQ(empty->body, R"("Command  not found")");
  // A body that is not JSON fails the command's first argument, named with the command; an
  // unknown command is still not found.
  auto not_json = ipc("kovra_log", "not json");
  EXPECT_EQ(not_json->status, 400);
  EXPECT_EQ(
      not_json->body,
      R"("invalid args `payload` for command `kovra_log`: the argument body is raw bytes, not a JSON object")");
  // The name is looked up before the body is judged, so the same bad body gives another message
  // here than for kovra_log.
  auto unknown = ipc("kovra_no_such_command", "not json");
  EXPECT_EQ(unknown->status, 400);
  EXPECT_EQ(unknown->body, R"("Command kovra_no_such_command not found")");
  // An empty Origin header is not an absent one.
  const std::string answer = raw("POST /ipc/plugin%3Aos%7Cplatform HTTP/1.1\r\n" + host_line() +
                                 "Origin:\r\nCookie: kovra_session=secret\r\n"
                                 "Content-Length: 2\r\n\r\n{}");
  // Host and cookie are right, so the empty Origin alone causes the refusal; a request without the
  // header would be let through.
  EXPECT_EQ(answer.rfind("HTTP/1.1 403", 0), 0u) << answer;
}

}  // namespace
}  // namespace kovra::shell
