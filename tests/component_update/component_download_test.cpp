// Tests of fetching the engine component: its manifest from the web service, then the file itself,
// each with bounded size and time.
#include "component_update/component_download.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "crypto/sha256.hpp"
#include "support/engine_home.hpp"
#include "support/signed_manifests.hpp"

namespace kovra::sidecar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Downloads a 50,000-byte body from a local HTTPS server that serves it well, without a length,
// cut short or late, depending on the path. SetUp registers the handlers, starts the server and
// then points the HTTP client at it through environment variables, before a test makes its client.
// A test pairs a served path with a signed manifest, whose size and digest may disagree with the
// body on purpose, and checks the returned result, the file at dest() and the recorded progress
// events.
class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(keys.ok());
    auto& s = service.server();
    s.Get("/kovra-sidecar/ok", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/octet-stream");
    });
    // Sends the body with no stated length. The provider is called again with a growing offset
    // until it calls done(): twelve pieces of 4096 bytes, then one of 848.
    s.Get("/kovra-sidecar/chunked", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
            if (offset >= body.size()) {
              sink.done();
              return true;
            }
            sink.write(body.data() + offset, std::min<size_t>(4096, body.size() - offset));
            return true;
          });
    });
    // States the full 50,000 bytes but sends 100, then returns false on the next call, which
    // breaks off the response.
    s.Get("/kovra-sidecar/drop", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(body.size(), "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;
                                 sink.write(body.data(), 100);
                                 return true;
                               });
    });
    // Sleeps well past the 300 ms limit that the timeout case passes in.
    s.Get("/kovra-sidecar/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(1200ms);
      res.set_content("late", "application/octet-stream");
    });
    ASSERT_TRUE(service.start());
    setenv("KOVRA_HTTP_CONNECT_TO", service.connect_to_env().c_str(), 1);
    setenv("KOVRA_HTTP_CA_FILE", service.ca_file().c_str(), 1);
    emitter = [this](std::string_view name, const nlohmann::json& payload) {
      // The lock covers appending; tests read the list after the download has returned.
      std::lock_guard lock(mu);
      events.emplace_back(std::string(name), payload);
    };
  }

  // Size and digest come from the content argument, not from what the server sends. Passing other
  // content gives a properly signed manifest that the served file does not meet.
  SidecarManifest manifest(const std::string& file, const std::string& content) {
    return keys.make("1.0.140", crypto::sha256_hex(content), content.size(), file);
  }
  fs::path dest() const { return home.folder() / "engine.download-x.tmp"; }

  testing::EngineHome home;
  testing::SignedManifests keys;
  testing::FakeHttpsServer service{{testing::kTestDownloadHost}};
  std::string body = std::string(50'000, 'e');
  std::mutex mu;
  std::vector<std::pair<std::string, nlohmann::json>> events;
  EventEmitter emitter;
};

TEST_F(DownloadTest, StreamsVerifiesAndReportsProgress) {
  auto client = make_component_client();
  auto n = download_component(&emitter, *client, manifest("ok", body), dest());
  ASSERT_TRUE(n) << display_text(n.error());
  EXPECT_EQ(*n, body.size());
  EXPECT_EQ(testing::read_file(dest()), body);
  // At least a first and a last event are needed, since the checks below look at both ends of the
  // list.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front().first, "kovra-sidecar-progress");
  EXPECT_EQ(events.front().second["done"], 0);
  EXPECT_EQ(events.front().second["total"], body.size());
  EXPECT_EQ(events.back().second["message"], "分析引擎下载完成");
  EXPECT_EQ(events.back().second["progress"], 1.0);
}

TEST_F(DownloadTest, BodyWithoutStatedLength) {
  auto client = make_component_client();
  auto n = download_component(&emitter, *client, manifest("chunked", body), dest());
  ASSERT_TRUE(n) << display_text(n.error());
  // The response states no length, so the total of 50,000 must come from the manifest.
  for (const auto& [name, p] : events) EXPECT_EQ(p["total"], body.size());
  // Longer than the manifest says: found once the body has ended; the file is gone.
  fs::remove(dest());
  // Dropping one character gives a manifest for 49,999 bytes. Its digest differs from the served
  // body's too, but the size mismatch is the one reported. The earlier file was removed first
  // because an existing destination makes a download fail.
  auto short_manifest = manifest("chunked", body.substr(1));
  auto r = download_component(&emitter, *client, short_manifest, dest());
  EXPECT_EQ(r.error().text, "分析器组件大小校验失败: expected 49999, got 50000");
  EXPECT_FALSE(fs::exists(dest()));
}

TEST_F(DownloadTest, Failures) {
  auto client = make_component_client();
  struct Case {
    SidecarManifest m;
    std::string message;
  };
  auto wrong_hash = manifest("ok", body);
  // The size still matches, so the download gets as far as comparing digests. The field is changed
  // after signing, and the error names the digest, not the signature.
  wrong_hash.sha256 = crypto::sha256_hex("other");
  // The first row is one byte longer than the length the server states, the second has the right
  // size but another digest, and the third names a path without a handler, which gives 404.
  const Case cases[] = {
      {manifest("ok", body + "x"), "分析器组件响应大小异常: 清单 50001 bytes，响应 50000 bytes"},
      {wrong_hash, "分析器组件 SHA256 校验失败: expected " + wrong_hash.sha256 + ", got " +
                       crypto::sha256_hex(body)},
      {manifest("missing", body), "下载分析器组件失败: HTTP 404"},
  };
  for (const auto& c : cases) {
    // A null emitter is allowed: the download then runs without progress events.
    auto r = download_component(nullptr, *client, c.m, dest());
    EXPECT_EQ(r.error().text, c.message);
    // A failed download must leave no file behind. The next row depends on this too, as it uses
    // the same destination.
    EXPECT_FALSE(fs::exists(dest()));
  }
  auto dropped = download_component(nullptr, *client, manifest("drop", body), dest());
  // rfind with position 0 tests for a prefix; the rest of the text depends on how the connection
  // broke.
  EXPECT_EQ(dropped.error().text.rfind("读取分析器组件失败: ", 0), 0u) << dropped.error().text;
  EXPECT_FALSE(fs::exists(dest()));
  // The handler answers after 1200 ms, so a 300 ms limit runs out first.
  auto slow = download_component(nullptr, *client, manifest("slow", "late"), dest(), 300ms);
  EXPECT_EQ(slow.error().text, "下载分析器组件超时，请检查网络后重试");
}

// A file already at the destination makes the download fail with its bytes unchanged. Unlike after
// other failures, the file must stay, because this download did not create it.
TEST_F(DownloadTest, LeftoverFileIsNotOverwritten) {
  fs::create_directories(home.folder());
  testing::write_file(dest(), "leftover");
  auto client = make_component_client();
  auto r = download_component(nullptr, *client, manifest("ok", body), dest());
  EXPECT_EQ(r.error().kind, ErrorCode::IoUnknown);
  EXPECT_EQ(testing::read_file(dest()), "leftover");
}

TEST_F(DownloadTest, LimitedBodyBounds) {
  // Exactly the reply limit of 65,536 bytes, which is accepted; the paths below go past it.
  std::string exact(65'536, 'x');
  service.server().Get("/exact", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(exact, "text/plain");
  });
  service.server().Get("/over", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(exact + "x", "text/plain");
  });
  service.server().Get("/over-chunked", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
      // The comparison is strict, so a further piece goes out at offset 65,536: 17 pieces of 4096,
      // or 69,632 bytes in all. With no stated length, the excess shows only while the body is
      // being read.
      if (offset > exact.size()) {
        sink.done();
        return true;
      }
      sink.write(exact.data(), 4096);
      return true;
    });
  });
  service.server().Get("/binary", [](const httplib::Request&, httplib::Response& res) {
    // The byte 0xff occurs nowhere in valid UTF-8.
    res.set_content("\xff\xfe", "text/plain");
  });
  auto client = make_component_client();
  const std::string base = std::string("https://") + testing::kTestDownloadHost;
  auto get = [&](const std::string& path) {
    return fetch_limited(*client, base + path, 5000ms, kManifestLabel, kManifestReplyLimit);
  };
  auto ok = get("/exact");
  // The body is an optional holding a result: the first test asks whether there is one, the second
  // whether reading it succeeded.
  ASSERT_TRUE(ok.body && *ok.body);
  EXPECT_EQ(ok.body->value().size(), 65'536u);
  const std::string too_large = "分析器组件清单响应超过大小限制: 65536 bytes";
  EXPECT_EQ(get("/over").body->error().text, too_large);
  EXPECT_EQ(get("/over-chunked").body->error().text, too_large);
  EXPECT_EQ(get("/binary").body->error().text, "分析器组件清单响应不是有效 UTF-8");
  auto missing = get("/nothing-here");
  EXPECT_EQ(missing.status, 404);
  // A 404 gives a status and no body at all, so a caller must check for the body before using it.
  EXPECT_FALSE(missing.body.has_value());
}

TEST(DataEnvelope, Unwrapping) {
  using nlohmann::json;
  // A null under "data" still counts as an envelope and gives null, not the whole object. Arrays
  // and objects without that key come back unchanged.
  EXPECT_EQ(unwrap_data_envelope(json::parse(R"({"data":null})")), json(nullptr));
  EXPECT_EQ(unwrap_data_envelope(json::parse(R"({"data":{"a":1}})")), json::parse(R"({"a":1})"));
  EXPECT_EQ(unwrap_data_envelope(json::parse("[1,2]")), json::parse("[1,2]"));
  EXPECT_EQ(unwrap_data_envelope(json::parse(R"({"result":1})")), json::parse(R"({"result":1})"));
}

}  // namespace
}  // namespace kovra::sidecar
