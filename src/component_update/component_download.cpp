// Fetching the engine component: its manifest from the web service, then the file itself, each with
// bounded size and time.
#include "component_update/component_download.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <limits>

#include "backend_support/file_util.hpp"
#include "backend_support/text_util.hpp"
#include "component_update/component_paths.hpp"
#include "crypto/sha256.hpp"
#include "kovra/json_depth.hpp"
#include "net/service_settings.hpp"

namespace kovra::sidecar {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Fetches the component manifest as bounded text and streams the component to disk while hashing
// it. Both transfers hand a sink to the client: on_head judges status and declared length,
// on_chunk takes the bytes, and returning false refuses the rest. A sink keeps its reason in
// failure, which the calling function examines once the stream has ended, ahead of the transport's
// own error. The usual order is fetch_limited, parse_manifest_reply, then download_component with
// the resulting manifest. The client built here follows no redirects and allows ten seconds to
// connect.
std::unique_ptr<net::HttpClient> make_component_client() {
  net::HttpClientOptions o;
  o.user_agent = "Kovra/" + std::string(kAppVersion);
  o.connect_timeout = std::chrono::seconds(10);
  o.follow_redirects = false;
  return std::make_unique<net::HttpClient>(net::with_service_transport(std::move(o)));
}

std::string component_manifest_url() {
  return net::service_settings().web_api_base +
         "/kovra/sidecar?platform=" + std::string(kComponentPlatform) +
         "&appVersion=" + std::string(kAppVersion);
}

// Removes one level only. {"data": {"version": "1"}} yields the inner object, while an object
// without "data", or a value that is no object, comes back unchanged.
nlohmann::json unwrap_data_envelope(const nlohmann::json& value) {
  if (value.is_object()) {
    auto it = value.find("data");
    if (it != value.end()) return *it;
  }
  return value;
}

namespace {

// Collects a reply in memory under a limit that is checked twice: against the declared length
// before any byte is taken, and against the real count as chunks arrive, since the length may be
// absent or wrong.
struct LimitedSink : net::BodySink {
  std::string label;
  std::uint64_t limit = 0;
  long status = 0;
  std::string bytes;
  std::optional<AppError> failure;

  std::string too_large() const {
    return label + "响应超过大小限制: " + std::to_string(limit) + " bytes";
  }
  bool on_head(const net::HttpResponseHead& head) override {
    status = head.status;
    // No failure is set here, because fetch_limited reports such a reply by its status alone.
    if (status < 200 || status > 299) return false;  // the body is not wanted
    if (head.content_length && *head.content_length > limit) {
      failure = internal_error(too_large());
      return false;
    }
    // A declared length has passed the limit test by now, so a wrong header cannot reserve more
    // than the limit.
    bytes.reserve(head.content_length ? std::min(*head.content_length, limit) : 0);
    return true;
  }
  bool on_chunk(std::span<const std::byte> chunk) override {
    const std::uint64_t held = bytes.size();
    // An unsigned sum that wraps comes out smaller than held, and is then raised to the maximum so
    // that the limit test still refuses it. With a limit of 65536, 65000 bytes held and a chunk of
    // 1000 give 66000: the chunk is refused and none of it is appended.
    const std::uint64_t sum = held + chunk.size() < held ? std::numeric_limits<std::uint64_t>::max()
                                                         : held + chunk.size();
    if (sum > limit) {
      failure = internal_error(too_large());
      return false;
    }
    bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return true;
  }
};

// Average bytes per second since start: 1000000 bytes after 2 seconds give 500000. With no time
// elapsed it returns 0 instead of dividing by zero.
double rate(std::uint64_t count, Clock::time_point start) {
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  return secs > 0 ? static_cast<double>(count) / secs : 0.0;
}

// Writes each chunk to the file and feeds it to the digest in one pass, so the file need not be
// read back for its hash. The destination and expected size must be set before streaming starts.
struct DownloadSink : net::BodySink {
  const EventEmitter* app = nullptr;
  fs::path destination;
  std::uint64_t expected = 0;
  std::optional<AppError> failure;
  UniqueFd file;
  // True only while a file made by this sink exists, so that cleanup does not delete one that was
  // there before.
  bool created = false;
  crypto::Sha256 digest;
  std::uint64_t count = 0;
  Clock::time_point start;
  Clock::time_point last_event;

  // Closes before unlinking and clears the flag, so a second call does nothing. That happens when
  // on_chunk has cleaned up and download_component does so again.
  void remove_file() {
    file.reset();
    if (created) (void)::unlink(destination.c_str());
    created = false;
  }

  bool on_head(const net::HttpResponseHead& head) override {
    if (head.status < 200 || head.status > 299) {
      failure = internal_error("下载分析器组件失败: HTTP " + std::to_string(head.status));
      return false;
    }
    // A declared length must equal the manifest's size exactly. A reply without one passes here
    // and is judged by the final count.
    if (head.content_length &&
        (*head.content_length < 1 || *head.content_length > kMaxComponentBytes ||
         *head.content_length != expected)) {
      failure = internal_error("分析器组件响应大小异常: 清单 " + std::to_string(expected) +
                               " bytes，响应 " + std::to_string(*head.content_length) + " bytes");
      return false;
    }
    emit_sidecar_progress(app, "downloading", 0, expected, 0.0, "正在下载分析引擎");
    std::error_code ec;
    if (destination.has_parent_path()) fs::create_directories(destination.parent_path(), ec);
    if (ec) {
      failure = io_error(ec);
      return false;
    }
    // O_EXCL makes the open fail if the name exists, even as a link. The flag then stays false and
    // the existing file is left alone.
    file.reset(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file) {
      failure = io_error(last_error());
      return false;
    }
    created = true;
    // The clock starts once the file is open, so the rate leaves out the time spent connecting.
    start = Clock::now();
    // The first chunk is reported at once.
    last_event = start - std::chrono::milliseconds(250);
    return true;
  }

  bool on_chunk(std::span<const std::byte> chunk) override {
    // Counted before the test, so the message shows the size that broke the limit. This bounds
    // disk use even when no length was declared.
    count += chunk.size();
    if (count > kMaxComponentBytes) {
      remove_file();
      failure = internal_error("分析器组件大小异常: " + std::to_string(count) + " bytes");
      return false;
    }
    if (auto w = write_all(file.get(), std::string_view(reinterpret_cast<const char*>(chunk.data()),
                                                        chunk.size()))) {
      remove_file();
      failure = io_error(*w);
      return false;
    }
    // Only bytes that were written are hashed, in file order, so the digest describes the file's
    // content.
    digest.update(chunk);
    const auto now = Clock::now();
    // At most about four events a second: a chunk arriving 100 ms after the last event is counted
    // but not reported.
    if (now - last_event >= std::chrono::milliseconds(250)) {
      emit_sidecar_progress(app, "downloading", count, expected, rate(count, start),
                            "正在下载分析引擎");
      last_event = now;
    }
    return true;
  }
};

}  // namespace

// The marks are stripped in a loop, so a text that starts with two of them is still read.
Result<SidecarManifest> parse_manifest_reply(std::string_view text) {
  while (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  auto read = compute::parse_bounded_json(text);
  if (!read)
    return internal_error("分析器组件清单解析失败: " + read.error().message +
                          "; 原始响应片段: " + manifest_excerpt(text));
  const nlohmann::json parsed = std::move(*read);
  std::string field_error;
  auto manifest = manifest_from_json(unwrap_data_envelope(parsed), field_error);
  if (!manifest) return internal_error("分析器组件清单字段无效: " + field_error);
  return std::move(*manifest);
}

SmallReply fetch_limited(const net::HttpClient& client, const std::string& url,
                         std::chrono::milliseconds timeout, const std::string& label,
                         std::uint64_t limit) {
  LimitedSink sink;
  sink.label = label;
  sink.limit = limit;
  net::HttpRequest req;
  req.url = url;
  req.timeout = timeout;
  auto out = client.stream(req, sink);
  SmallReply reply;
  if (!out.head) {
    // The default error stands in when the client gives none, so callers can rely on send_error
    // alone to tell that no reply arrived.
    reply.send_error = out.error.value_or(net::HttpError{});
    return reply;
  }
  reply.status = out.head->status;
  if (reply.status < 200 || reply.status > 299) return reply;
  // The sink's reason comes before the transport's, as it names the limit that was exceeded.
  if (sink.failure) {
    reply.body = Result<std::string>(*sink.failure);
  } else if (out.error) {
    reply.body =
        Result<std::string>(internal_error("读取" + label + "失败: " + out.error->message));
  } else if (!is_valid_utf8(sink.bytes)) {
    // Tested on the whole body, since one character may be split between two chunks.
    reply.body = Result<std::string>(internal_error(label + "响应不是有效 UTF-8"));
  } else {
    reply.body = Result<std::string>(std::move(sink.bytes));
  }
  return reply;
}

Result<std::uint64_t> download_component(const EventEmitter* app, const net::HttpClient& client,
                                         const SidecarManifest& manifest,
                                         const fs::path& destination,
                                         std::chrono::milliseconds timeout) {
  auto expected = require_size_bytes(manifest);
  DownloadSink sink;
  sink.app = app;
  sink.destination = destination;
  // The zero is never compared with anything: a manifest without a usable size returns before this
  // sink is streamed to.
  sink.expected = expected ? *expected : 0;
  net::HttpRequest req;
  req.url = std::string(trim_ws(manifest.url));
  req.timeout = timeout;
  // The request is still sent, so a network or HTTP failure is reported ahead of the manifest's
  // size error.
  if (!expected) {
    // The size is needed before any byte is accepted; the head decides the rest.
    struct Refuse : net::BodySink {
      long status = 0;
      bool on_head(const net::HttpResponseHead& h) override {
        status = h.status;
        return false;
      }
      bool on_chunk(std::span<const std::byte>) override { return false; }
    } refuse;
    auto out = client.stream(req, refuse);
    if (!out.head) {
      if (out.error && out.error->kind == net::HttpErrorKind::Timeout)
        return internal_error("下载分析器组件超时，请检查网络后重试");
      return internal_error("下载分析器组件失败: " + (out.error ? out.error->message : ""));
    }
    if (out.head->status < 200 || out.head->status > 299)
      return internal_error("下载分析器组件失败: HTTP " + std::to_string(out.head->status));
    // The server answered with success, which leaves the manifest's missing or invalid size as the
    // error to report.
    return expected.error();
  }

  auto out = client.stream(req, sink);
  // Covers refusals from both on_head and on_chunk; if no file had been created, the removal does
  // nothing.
  if (sink.failure) {
    sink.remove_file();
    return *sink.failure;
  }
  // Without a head on_head never ran, so there is no file to remove.
  if (!out.head) {
    if (out.error && out.error->kind == net::HttpErrorKind::Timeout)
      return internal_error("下载分析器组件超时，请检查网络后重试");
    return internal_error("下载分析器组件失败: " + (out.error ? out.error->message : ""));
  }
  // The transfer broke off after the head, so a partial file is on disk and has to go.
  if (out.error) {
    sink.remove_file();
    return internal_error("读取分析器组件失败: " + out.error->message);
  }
  // Forces the data to disk before success is reported, and brings out write errors that the
  // system had delayed.
  if (::fsync(sink.file.get()) != 0) {
    auto ec = last_error();
    sink.remove_file();
    return io_error(ec);
  }
  sink.file.reset();
  // Sent regardless of the 250 ms spacing, so the last count is always reported. It marks the end
  // of the transfer only; size and hash are checked below.
  emit_sidecar_progress(app, "downloading", sink.count, sink.expected, rate(sink.count, sink.start),
                        "分析引擎下载完成");
  // Zero is possible when the reply declared no length and had an empty body.
  if (sink.count == 0 || sink.count > kMaxComponentBytes) {
    sink.remove_file();
    return internal_error("分析器组件大小异常: " + std::to_string(sink.count) + " bytes");
  }
  // Catches a reply that declared no length and delivered too few or too many bytes.
  if (sink.count != sink.expected) {
    sink.remove_file();
    return internal_error("分析器组件大小校验失败: expected " + std::to_string(sink.expected) +
                          ", got " + std::to_string(sink.count));
  }
  const std::string got = crypto::to_hex(sink.digest.finish());
  const std::string want(trim_ws(manifest.sha256));
  // Hex digits may be in either case, so a manifest with "AB12" matches a digest of "ab12".
  if (!crypto::equals_ignore_ascii_case(got, want)) {
    sink.remove_file();
    return internal_error("分析器组件 SHA256 校验失败: expected " + want + ", got " + got);
  }
  return sink.count;
}

}  // namespace kovra::sidecar
