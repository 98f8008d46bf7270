// The application-update commands: check, download and installation of a signed release.
#include <thread>

#include "app/app_state.hpp"
#include "app_update/app_update_download.hpp"
#include "app_update/app_update_install.hpp"
#include "app_update/app_update_manifest.hpp"
#include "commands/command_bodies.hpp"
#include "engine_link/engine_state.hpp"
#include "engine_link/sidecar_manager.hpp"

namespace kovra::commands {
namespace {

// Passes application-update requests on to the update modules. A check goes straight through,
// while download and install first claim the update operation and answer with the busy error when
// it is taken. The claim stays in a local for the whole call, so the two cannot overlap.
AppError busy() { return AppError::internal("另一个更新操作正在进行，请稍后重试"); }

}  // namespace

Result<CommandValue> kovra_update_check(const CommandContext& ctx) {
  return command_value(check_for_update(requested_channel(ctx.args.json(0))));
}

Result<CommandValue> kovra_update_download(const CommandContext& ctx) {
  std::string why;
  auto request = read_update_manifest(ctx.args.json(0), false, why);
  // The payload is read before the operation is claimed, so a malformed one gets its own message
  // even while another update runs.
  if (!request)
    return AppError::json("invalid args `payload` for command `kovra_update_download`: " + why);
  auto operation = try_begin_update_operation();
  if (!operation) return busy();
  const sidecar::EventEmitter events = sidecar::state_events(*ctx.state);
  return command_value(download_update_installer(&events, *request));
}

Result<CommandValue> kovra_update_install(const CommandContext& ctx) {
  auto operation = try_begin_update_operation();
  if (!operation) return busy();
  const sidecar::EventEmitter events = sidecar::state_events(*ctx.state);
  InstallEffects effects;
  effects.events = &events;
  effects.stop_engine = [&ctx] {
    if (ctx.state->sidecar) sidecar::stop_sidecar(*ctx.state->sidecar);
  };
  // `app` is captured by value because the detached thread outlives the command; the wait happens
  // on that thread, so the callback returns at once.
  effects.exit_after_install = [app = ctx.state->app()] {
    std::thread([app] {
      std::this_thread::sleep_for(kExitAfterInstall);
      if (app) app->request_exit(0);
    }).detach();
  };
  KOVRA_TRY_VOID(install_downloaded_update(ctx.args.json(0).value("version", ""), effects));
  return CommandValue();
}

}  // namespace kovra::commands
