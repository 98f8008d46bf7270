// The application state every command receives: workspace, shell handle and engine manager, built
// once at set-up.
#include "app/app_state.hpp"

#include <system_error>
#include <utility>

#include "auth/session_store.hpp"
#include "platform/known_folders.hpp"

namespace kovra {
namespace fs = std::filesystem;

AppState::AppState(std::shared_ptr<AppHandle> app, std::shared_ptr<DataDir> data_dir,
                   fs::path workspace_dir)
    : app_(std::move(app)),
      data_dir_(std::move(data_dir)),
      workspace_dir_(std::move(workspace_dir)) {}

void AppState::emit(std::string_view event, const nlohmann::json& payload) const {
  if (app_) app_->emit(event, payload);
}

namespace {

Result<void> create_folder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return AppError::io_error(ec);
  return {};
}

}  // namespace

Result<std::shared_ptr<AppState>> build_app_state(std::shared_ptr<AppHandle> app,
                                                  const WorkspaceChoice& where) {
  fs::path workspace;
  if (where.explicit_dir) {
    workspace = *where.explicit_dir;
  } else {
    auto base = platform::kovra_data_dir();
    if (!base) return AppError::internal("无法定位 LocalAppData 目录");
    workspace = *base / "workspace";
  }
  KOVRA_TRY_VOID(create_folder(workspace));
  auto data_dir = std::make_shared<DataDir>(DataDir{workspace});
  KOVRA_TRY_VOID(create_folder(data_dir->path));
  // The AI key of earlier versions lay in the workspace in the clear; the key is now the
  // platform's, so the file only leaks.
  std::error_code ec;
  fs::remove(workspace / "glm_api_key.json", ec);
  KOVRA_TRY(auto auth, auth::load_auth_client(workspace));
  auto state =
      std::make_shared<AppState>(std::move(app), std::move(data_dir), std::move(workspace));
  state->auth = std::move(auth);
  // The EA library signs its requests with the web account's token, renewed when due.
  state->web_bearer_token = [client = state->auth]() -> Result<std::optional<std::string>> {
    if (!client) return std::optional<std::string>();
    return client->fresh_session();
  };
  return state;
}

}  // namespace kovra
