// Runs the engine keeps on this computer: opening and deleting them, and the full-dataset sync
// behind its switch, which downloads a run's dataset from the maker's domain, checks its size and
// SHA-256 digest, and hands it to the engine.
#include <cstdlib>

#include "app/app_state.hpp"
#include "commands/command_bodies.hpp"
#include "commands/ea_library_client.hpp"
#include "commands/ea_library_store.hpp"
#include "crypto/sha256.hpp"
#include "engine_link/engine_call.hpp"
#include "kovra/json_depth.hpp"
#include "kovra/text.hpp"

namespace kovra::commands {

using namespace ea_library;

namespace {

// Opens and deletes cached runs by passing their id to the engine, and copies a full dataset into
// the engine when an environment switch permits it. The sync reads the run's manifest from the web
// API, then takes the dataset either inline from that reply or from a download URL. Both ways must
// match the manifest's SHA-256 digest before the run, the dataset and the digest go to the engine
// in one call.
bool full_sync_allowed() {
  const char* v = std::getenv("KOVRA_EA_LIBRARY_ALLOW_FULL_DATASET_SYNC");
  if (v == nullptr) return false;
  // Trimming and lower-casing let " Yes " count as on; a value outside the four words below, such
  // as "enabled", leaves the sync off.
  const std::string t = compute::ascii_lower(compute::trim_unicode_whitespace(v));
  return t == "1" || t == "on" || t == "yes" || t == "true";
}

// A member of the run object, else of `data`.
template <class Read>
auto from_run_or_data(const json& run, const json& data, Read read) -> decltype(read(run)) {
  // `read` must return something that tests false when the member is absent; only then is `data`
  // consulted, so the run's own value wins.
  if (auto v = read(run)) return v;
  return read(data);
}

Result<std::string> download_dataset(const net::HttpClientOptions& options,
                                     const std::string& url) {
  EaRequest req;
  req.url = url;
  // The last argument stops the transfer at the head when the declared length is zero or above the
  // limit, so an oversized dataset is not downloaded just to be refused.
  auto sent = send_ea(options, req, kMaxDatasetBytes, true);
  if (!sent) {
    if (sent.error().timeout) return AppError::internal("下载 EA 回测数据超时，请检查网络后重试");
    return transport_failure(sent.error(), "下载 EA 回测数据失败: " + sent.error().message);
  }
  const EaReply& r = *sent;
  // Checked before the length, so an empty 404 is reported as HTTP 404 and not as a dataset of the
  // wrong size.
  if (r.status < 200 || r.status > 299)
    return AppError::internal("下载 EA 回测数据失败: HTTP " + std::to_string(r.status));
  if (r.declared_length && (*r.declared_length == 0 || *r.declared_length > kMaxDatasetBytes))
    return AppError::internal("EA 回测数据大小异常: " + std::to_string(*r.declared_length) +
                              " bytes");
  // Reached when the reply declared no length or too small a one. The true size is unknown because
  // reading stopped, hence the limit plus one and a "+": "83886081+ bytes".
  if (r.too_large)
    return AppError::internal("EA 回测数据大小异常: " + std::to_string(kMaxDatasetBytes + 1) +
                              "+ bytes");
  if (r.body.empty()) return AppError::internal("EA 回测数据大小异常: 0 bytes");
  return r.body;
}

}  // namespace

Result<CommandValue> kovra_ea_library_open_cached_run(const CommandContext& ctx) {
  return command_value(sidecar::call_engine(*ctx.state, "ea_library.open_cached_run",
                                            json{{"run_id", ctx.args.text(0)}}));
}

Result<CommandValue> kovra_ea_library_delete_cached_run(const CommandContext& ctx) {
  return command_value(sidecar::call_engine(*ctx.state, "ea_library.delete_cached_run",
                                            json{{"run_id", ctx.args.text(0)}}));
}

Result<CommandValue> kovra_ea_library_sync_run(const CommandContext& ctx) {
  if (!full_sync_allowed()) {
    return AppError::internal(
        "完整 EA 回测数据同步仅限本机运维/对拍环境；正式客户端只使用 viewPack 远程只读结果包");
  }
  const std::string run_id = ctx.args.text(0);
  const bool preview = ctx.args.opt_boolean(1).value_or(false);
  KOVRA_TRY(json data,
            call_web_api(*ctx.state, "GET", "/kovra/ea-library/runs/" + encode_path_segment(run_id),
                         preview, std::nullopt, "读取 EA 回测数据清单失败"));
  // A reply without a `run` member is itself taken as the run, so the lookups below work for both
  // shapes.
  json run = data;
  if (data.is_object()) {
    auto it = data.find("run");
    if (it != data.end()) run = *it;
  }
  const auto dataset_member = [](const json& o) -> std::optional<json> {
    if (!o.is_object()) return std::nullopt;
    auto it = o.find("dataset");
    if (it == o.end() || !it->is_object()) return std::nullopt;
    return *it;
  };
  const auto expected_digest = from_run_or_data(run, data, [](const json& o) {
    return json_first_string(o, {"datasetSha256", "dataset_sha256", "sha256"});
  });
  // The dataset is the data the engine stores as an account: it must come with its digest.
  if (!expected_digest || !crypto::is_sha256_hex(*expected_digest))
    return AppError::internal("EA 回测数据缺少有效的 SHA256 校验值");

  json dataset;
  std::string digest;
  // Here `data` is asked before the run, the reverse of `from_run_or_data`. An inline dataset wins
  // over a URL, which is then not looked at.
  if (auto inline_set = data.is_object() ? dataset_member(data) : std::nullopt;
      inline_set || (inline_set = dataset_member(run))) {
    dataset = std::move(*inline_set);
    // No original bytes exist for an inline value, so the digest is taken over its compact
    // serialisation; a downloaded dataset is hashed as the raw body.
    digest = crypto::sha256_hex(compact_json(dataset));
    if (!crypto::equals_ignore_ascii_case(digest, *expected_digest))
      return AppError::internal("EA 回测数据 SHA256 校验失败: expected " + *expected_digest +
                                ", got " + digest);
  } else {
    const auto url = from_run_or_data(run, data, [](const json& o) {
      return json_first_string(o, {"datasetUrl", "dataset_url", "dataUrl", "data_url"});
    });
    if (!url) return AppError::internal("EA 回测数据缺少 datasetUrl");
    std::string why;
    if (url->find("://") == std::string::npos)
      return AppError::internal("EA 回测数据 URL 无效: relative URL without a base");
    const auto host = https_host(*url);
    if (!host) {
      // `https_host` gives none for two reasons; the prefix tells another scheme from an https
      // address that does not parse.
      if (url->rfind("https://", 0) != 0 && url->rfind("HTTPS://", 0) != 0)
        return AppError::internal("EA 回测数据必须使用 HTTPS 下载地址");
      return AppError::internal("EA 回测数据 URL 无效: " + *url);
    }
    // `send_ea` checks the targets of redirects but not the first address, so that check has to be
    // made here.
    if (!host_in_maker_domain(*host))
      return AppError::internal("EA 回测数据下载域名必须属于 " + maker_domain());
    KOVRA_TRY(const auto options, ea_library_client());
    KOVRA_TRY(std::string body, download_dataset(options, *url));
    const auto expected_size = from_run_or_data(run, data, [](const json& o) {
      return json_first_u64(o, {"datasetSizeBytes", "dataset_size_bytes", "sizeBytes"});
    });
    // A size of 0 in the manifest counts as not given and skips the comparison.
    if (expected_size && *expected_size != 0 && *expected_size != body.size()) {
      return AppError::internal("EA 回测数据大小校验失败: expected " +
                                std::to_string(*expected_size) + " bytes, got " +
                                std::to_string(body.size()) + " bytes");
    }
    digest = crypto::sha256_hex(body);
    if (!crypto::equals_ignore_ascii_case(digest, *expected_digest))
      return AppError::internal("EA 回测数据 SHA256 校验失败: expected " + *expected_digest +
                                ", got " + digest);
    // Parsed only after the digest has matched, so a damaged download is reported as a digest
    // failure and not as a JSON error.
    auto read = compute::parse_bounded_json(body);
    if (!read) return AppError::internal("EA 回测数据 JSON 解析失败: " + read.error().message);
    dataset = std::move(*read);
  }
  return command_value(sidecar::call_engine(
      *ctx.state, "ea_library.cache_run",
      json{{"run", run}, {"dataset", std::move(dataset)}, {"dataset_sha256", *expected_digest}}));
}

}  // namespace kovra::commands
