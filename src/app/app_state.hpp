// The application state every command receives: workspace, shell handle and engine manager,
// built once at set-up.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_handle.hpp"
#include "app/result.hpp"

namespace kovra::sidecar {
class SidecarManager;
}
namespace kovra::auth {
class AuthClient;
}

namespace kovra {

// A second copy of the workspace path, read without any lock.
struct DataDir {
  std::filesystem::path path;
};

// The one record every command body receives. Built once by the set-up hook and never changed
// after it is registered; shared by reference counting with every running command.
class AppState {
 public:
  AppState(std::shared_ptr<AppHandle> app, std::shared_ptr<DataDir> data_dir,
           std::filesystem::path workspace_dir);

  const std::filesystem::path& workspace_dir() const { return workspace_dir_; }
  const std::shared_ptr<DataDir>& data_dir() const { return data_dir_; }
  const std::shared_ptr<AppHandle>& app() const { return app_; }

  // Publishes a back-end event to the page's event stream.
  void emit(std::string_view event, const nlohmann::json& payload) const;

  // The engine manager, created by the set-up hook.
  std::shared_ptr<sidecar::SidecarManager> sidecar;
  // The web-account client with the stored session, loaded by build_app_state.
  std::shared_ptr<auth::AuthClient> auth;

  // The signed-in web account's access token (renewed first when due): none while signed out,
  // an error when the renewal failed. Unset means signed out.
  std::function<Result<std::optional<std::string>>()> web_bearer_token;

 private:
  std::shared_ptr<AppHandle> app_;
  std::shared_ptr<DataDir> data_dir_;
  std::filesystem::path workspace_dir_;
};

// Where the workspace lives: an explicit folder, or <local app data>/Kovra/workspace.
struct WorkspaceChoice {
  std::optional<std::filesystem::path> explicit_dir;
};

// Builds the state: resolves and creates the workspace folder and prepares the managers. The
// first failing step ends construction with its error.
Result<std::shared_ptr<AppState>> build_app_state(std::shared_ptr<AppHandle> app,
                                                  const WorkspaceChoice& where);

}  // namespace kovra
