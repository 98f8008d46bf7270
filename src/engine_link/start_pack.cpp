// The core pack of the scope the page opened last, asked for as soon as the engine is up: the
// page's first identical request then finds it under way or done instead of waiting for it.
#include "engine_link/start_pack.hpp"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "backend_support/file_util.hpp"
#include "backend_support/log.hpp"
#include "engine_link/engine_call.hpp"
#include "engine_link/engine_settings.hpp"
#include "engine_link/sidecar_manager.hpp"
#include "kovra/json_depth.hpp"

namespace kovra::sidecar {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A page's parameters are a selection and a basis: far below this.
constexpr std::uintmax_t kMaxRemembered = 64 * 1024;

std::optional<fs::path> remembered_file() {
  auto dir = engine_settings().workspace_dir;
  if (!dir) return std::nullopt;
  return *dir / "start-pack.json";
}

// What the file holds, as last read or written by this run. Never destroyed: a warm-up thread
// may still read it while the process exits.
struct Remembered {
  std::mutex mu;
  fs::path file;
  std::string text;
};
Remembered& remembered() {
  static auto* r = new Remembered;
  return *r;
}

std::optional<json> read_remembered(const fs::path& file) {
  std::string text;
  if (read_small_file(file, kMaxRemembered, text) || text.empty()) return std::nullopt;
  json params = compute::parse_bounded_json_or_discarded(text);
  if (params.is_discarded() || !params.is_object()) return std::nullopt;
  Remembered& r = remembered();
  std::lock_guard lock(r.mu);
  r.file = file;
  r.text = std::move(text);
  return params;
}

}  // namespace

void remember_start_pack(const json& params) {
  const auto file = remembered_file();
  if (!file || !params.is_object()) return;
  const std::string text = params.dump();
  Remembered& r = remembered();
  std::lock_guard lock(r.mu);
  if (r.file == *file && text == r.text) return;
  // Replaced whole, so a start never reads half a file; written only when the page's scope or
  // basis changes.
  if (write_file_atomically(*file, text)) return;
  r.file = *file;
  r.text = text;
}

void warm_start_pack(const std::shared_ptr<SidecarManager>& m) {
  const auto file = remembered_file();
  if (!file) return;
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) return;
  std::thread([m, path = *file] {
    auto params = read_remembered(path);
    if (!params) return;
    const std::string key = request_key(kStartPackMethod, *params);
    const auto t0 = std::chrono::steady_clock::now();
    bool answered = false;
    m->shared_replies.ask_ahead(key, [&] {
      auto r = ask_engine(*m, kStartPackMethod, *params);
      answered = r.has_value();
      return r;
    });
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    startup_info("[KOVRA startup] start pack asked ahead " + std::to_string(ms) + "ms " +
                 (answered ? "answered" : "failed"));
  }).detach();
}

}  // namespace kovra::sidecar
