// Tests of the back end's HTTP client over libcurl: requests with bounded replies and timeouts,
// streamed downloads, and errors as values.
#include "net/http_client.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "fake_https_server.hpp"

namespace kovra::net {
namespace {

using namespace std::chrono_literals;

// Runs the HTTP client against a local HTTPS server with scripted routes and checks what it
// reports for success, time-outs, redirects, broken bodies and proxies. Each test builds a client
// from options(), which maps the production-like host to the local port and names the test CA,
// then streams a reply into this sink. The sink keeps the head and gathers the body, so a test can
// compare what the receiver saw with the returned outcome. The proxy test works on process-wide
// environment variables, which SetUp clears before every test.
struct Collect : BodySink {
  std::optional<HttpResponseHead> head;
  std::string body;
  // The default lets every body through; a smaller value makes on_chunk return false as soon as
  // that many bytes have been gathered.
  std::size_t stop_after = SIZE_MAX;
  bool on_head(const HttpResponseHead& h) override {
    head = h;
    return true;
  }
  bool on_chunk(std::span<const std::byte> c) override {
    body.append(reinterpret_cast<const char*>(c.data()), c.size());
    return body.size() < stop_after;
  }
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Proxy settings of the machine running the tests would otherwise send requests away from the
    // local server. Clearing them here also removes what an earlier test of this fixture has set.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                          "ALL_PROXY", "no_proxy", "NO_PROXY"})
      unsetenv(v);
    auto& s = service.server();
    s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello " + req.get_header_value("Host"), "text/plain");
    });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the 300 ms the time-out test allows, but far below the 5000 ms of the other
      // requests.
      std::this_thread::sleep_for(1500ms);
      res.set_content("late", "text/plain");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("https://api.kovra-test.example/hello");
    });
    s.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
      // The head announces 1000 bytes. The first call, at offset 0, writes 100 of them; the next
      // comes with offset 100 and returns false, so the body ends 900 bytes short.
      res.set_content_provider(1000, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;  // close mid-body
                                 sink.write(std::string(100, 'a').data(), 100);
                                 return true;
                               });
    });
    ASSERT_TRUE(service.start());
  }

  HttpClientOptions options() {
    HttpClientOptions o;
    o.user_agent = "Kovra/test";
    o.connect_timeout = 2000ms;
    // The mapping carries the server's port, so options() is called from test bodies, after SetUp
    // has started the server.
    o.connect_to = service.connect_to();
    o.ca_file = service.ca_file();
    return o;
  }

  testing::FakeHttpsServer service{{"api.kovra-test.example"}};
};

TEST_F(HttpClientTest, ReachesMappedHostWithTestCa) {
  HttpClient client(options());
  Collect sink;
  auto out = client.stream({"GET", "https://api.kovra-test.example/hello", {}, {}, 5000ms}, sink);
  ASSERT_FALSE(out.error.has_value()) << out.error->message;
  EXPECT_EQ(out.head->status, 200);
  // The route echoes the Host header, so this shows that the client sent the name of the URL and
  // not the loopback address or port it really connected to.
  EXPECT_EQ(sink.body, "hello api.kovra-test.example");
  EXPECT_EQ(out.head->content_length, sink.body.size());
}

TEST_F(HttpClientTest, UntrustedCertificateFailsBeforeHead) {
  auto o = options();
  o.ca_file.clear();  // the system store does not know the test CA
  HttpClient client(o);
  Collect sink;
  auto out = client.stream({"GET", "https://api.kovra-test.example/hello", {}, {}, 5000ms}, sink);
  ASSERT_TRUE(out.error.has_value());
  EXPECT_FALSE(out.error->after_head);
  // The sink must not have been called either: a failed handshake leaves no head to hand on.
  EXPECT_FALSE(sink.head.has_value());
}

TEST_F(HttpClientTest, RequestTimeoutIsReportedAsTimeout) {
  HttpClient client(options());
  Collect sink;
  auto out = client.stream({"GET", "https://api.kovra-test.example/slow", {}, {}, 300ms}, sink);
  ASSERT_TRUE(out.error.has_value());
  EXPECT_EQ(out.error->kind, HttpErrorKind::Timeout);
}

TEST_F(HttpClientTest, RedirectsAreStatusesUnlessFollowed) {
  Collect plain;
  auto out = HttpClient(options()).stream(
      {"GET", "https://api.kovra-test.example/moved", {}, {}, 5000ms}, plain);
  ASSERT_FALSE(out.error.has_value());
  EXPECT_EQ(out.head->status, 302);
  // The redirect names the same mapped host, so the second request reaches the local server too
  // and ends at /hello.
  auto o = options();
  o.follow_redirects = true;
  Collect followed;
  out = HttpClient(o).stream({"GET", "https://api.kovra-test.example/moved", {}, {}, 5000ms},
                             followed);
  ASSERT_FALSE(out.error.has_value());
  EXPECT_EQ(out.head->status, 200);
}

TEST_F(HttpClientTest, DroppedConnectionAndReceiverStopFailAfterHead) {
  HttpClient client(options());
  Collect dropped;
  auto out = client.stream({"GET", "https://api.kovra-test.example/drop", {}, {}, 5000ms}, dropped);
  ASSERT_TRUE(out.error.has_value());
  EXPECT_TRUE(out.error->after_head);
  EXPECT_EQ(out.error->kind, HttpErrorKind::Transport);
  // The head stays available beside the error, with the announced length and not the 100 bytes
  // received.
  EXPECT_EQ(out.head->content_length, 1000u);

  Collect stopping;
  // Any first chunk brings the body to at least one byte, so the sink refuses to go on at once,
  // and the failure counts as Aborted, not Transport.
  stopping.stop_after = 1;
  out = client.stream({"GET", "https://api.kovra-test.example/hello", {}, {}, 5000ms}, stopping);
  ASSERT_TRUE(out.error.has_value());
  EXPECT_EQ(out.error->kind, HttpErrorKind::Aborted);
}

TEST_F(HttpClientTest, ProxyVariablesIncludingUpperCaseHttpProxy) {
  testing::RecordingProxy proxy;
  // libcurl itself reads only the lower-case http_proxy for plain HTTP, so the upper-case name
  // works only if the client looks it up.
  setenv("HTTP_PROXY", proxy.url().c_str(), 1);
  setenv("HTTPS_PROXY", proxy.url().c_str(), 1);
  EXPECT_EQ(proxy_for_url("http://plain.example/x"), proxy.url());
  EXPECT_EQ(proxy_for_url("https://secure.example/x"), proxy.url());

  HttpClientOptions o;
  o.user_agent = "Kovra/test";
  o.connect_timeout = 2000ms;
  HttpClient client(o);
  Collect via_http;
  auto out = client.stream({"GET", "http://plain.example/x", {}, {}, 5000ms}, via_http);
  ASSERT_FALSE(out.error.has_value()) << out.error->message;
  EXPECT_EQ(via_http.body, "proxied");

  Collect via_https;
  out = client.stream({"GET", "https://secure.example/x", {}, {}, 5000ms}, via_https);
  ASSERT_TRUE(out.error.has_value());  // the stand-in refuses tunnels

  auto lines = proxy.request_lines();
  ASSERT_EQ(lines.size(), 2u);
  // A plain request goes to the proxy with its absolute URL, while HTTPS asks for a tunnel to host
  // and port.
  EXPECT_EQ(lines[0], "GET http://plain.example/x HTTP/1.1");
  EXPECT_EQ(lines[1], "CONNECT secure.example:443 HTTP/1.1");

  // NO_PROXY sends the request straight to the mapped fake service.
  unsetenv("HTTP_PROXY");
  // HTTPS_PROXY is still set as well, so NO_PROXY has to win over both variables.
  setenv("ALL_PROXY", proxy.url().c_str(), 1);
  setenv("NO_PROXY", "api.kovra-test.example", 1);
  Collect direct;
  out = HttpClient(options()).stream(
      {"GET", "https://api.kovra-test.example/hello", {}, {}, 5000ms}, direct);
  ASSERT_FALSE(out.error.has_value()) << out.error->message;
  EXPECT_EQ(direct.body, "hello api.kovra-test.example");
  // The count is still the two earlier requests, so the proxy saw nothing of this one.
  EXPECT_EQ(proxy.request_lines().size(), 2u);
}

}  // namespace
}  // namespace kovra::net
