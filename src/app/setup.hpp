// The set-up hook run once the shell is up: builds the application state and gives it to the
// dispatcher.
#pragma once

#include "app/app_state.hpp"
#include "app/dispatcher.hpp"
#include "app/result.hpp"

namespace kovra::shell {
class ShellApp;
}

namespace kovra {

// The set-up hook: builds the application state once and registers it for the commands.
Result<void> setup_app(const std::shared_ptr<shell::ShellApp>& app, Dispatcher& dispatcher,
                       const WorkspaceChoice& where);

}  // namespace kovra
