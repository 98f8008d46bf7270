// Fetching the engine component: its manifest from the web service, then the file itself, each
// with bounded size and time.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backend_support/errors.hpp"
#include "backend_support/events.hpp"
#include "component_update/component_manifest.hpp"
#include "net/http_client.hpp"

namespace kovra::sidecar {

inline constexpr std::chrono::seconds kManifestRequestTimeout{20};
inline constexpr std::chrono::seconds kDownloadTimeout{300};
inline constexpr std::uint64_t kManifestReplyLimit = 65'536;
inline constexpr const char* kManifestLabel = "分析器组件清单";

// One client per run of the component manager or the background refresh.
std::unique_ptr<net::HttpClient> make_component_client();

// "<web API base>/kovra/sidecar?platform=<platform>&appVersion=<version>"
std::string component_manifest_url();

nlohmann::json unwrap_data_envelope(const nlohmann::json& value);

// A GET whose reply body is read as bounded UTF-8 text.
struct SmallReply {
  std::optional<net::HttpError> send_error;  // set when no reply arrived
  long status = 0;
  std::optional<Result<std::string>> body;  // read only for a 2xx status
};
SmallReply fetch_limited(const net::HttpClient& client, const std::string& url,
                         std::chrono::milliseconds timeout, const std::string& label,
                         std::uint64_t limit);

// A manifest reply's text: byte-order marks dropped, parsed, the "data" envelope removed and read
// as a component manifest; the error says which step failed.
Result<SidecarManifest> parse_manifest_reply(std::string_view text);

// Streams the executable to `destination` (created exclusively, mode 0600), checking size and
// SHA-256; the file is removed on every failure. Progress events go to `app` when given.
Result<std::uint64_t> download_component(const EventEmitter* app, const net::HttpClient& client,
                                         const SidecarManifest& manifest,
                                         const std::filesystem::path& destination,
                                         std::chrono::milliseconds timeout = kDownloadTimeout);

}  // namespace kovra::sidecar
