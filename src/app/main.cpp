// kovra: the back end. Sets up logging, takes the single-instance lock, builds the application
// context, starts the loopback shell, runs the set-up hook and serves until the end.

#include <pthread.h>
#include <signal.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/app_state.hpp"
#include "app/command_line.hpp"
#include "app/command_table.hpp"
#include "app/dispatcher.hpp"
#include "app/identity.hpp"
#include "app/logging.hpp"
#include "app/second_instance.hpp"
#include "app/setup.hpp"
#include "platform/known_folders.hpp"
#include "platform/single_instance.hpp"
#include "shell/app_config.hpp"
#include "shell/asset_table.hpp"
#include "shell/assets.hpp"
#include "shell/shell_app.hpp"
#include "shell/window_mode.hpp"

namespace {

namespace fs = std::filesystem;
using namespace kovra;

// Brings the process from its first log line to serving, and turns each early end into an exit
// code: 2 for bad arguments, 1 for a failed start, 0 for help or a launch handed over to a running
// instance. ContextJob carries the asset store back from the thread that builds it. run depends on
// its order: signals are blocked before threads start, the instance role is settled before the
// port is bound, and hand-overs are served only once binding has worked.
struct ContextJob {
  std::unique_ptr<shell::AssetStore> assets;
};

void* build_context(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  job->assets =
      std::make_unique<shell::AssetStore>(shell::embedded_assets(), shell::configured_csp());
  return nullptr;
}

// The application context on a thread of its own with an 8 MiB stack.
std::unique_ptr<shell::AssetStore> build_context_on_thread() {
  ContextJob job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u * 1024u * 1024u);
  pthread_t t;
  // The new thread writes into job on this stack frame, so the join below must come before the
  // return. pthread_create returns its error number, which is why strerror gets rc and not errno.
  const int rc = pthread_create(&t, &attr, build_context, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(rc));
    std::abort();
  }
  pthread_setname_np(t, "kovra-context");
  pthread_join(t, nullptr);
  return std::move(job.assets);
}

// The path given on the command line wins, then "workspace" under the data directory; "/" stands
// in when neither is known, so the lock still has a path.
fs::path workspace_for_lock(const CommandLine& cl) {
  if (cl.workspace) return *cl.workspace;
  if (auto d = platform::kovra_data_dir()) return *d / "workspace";
  return fs::path("/");
}

std::string current_dir() {
  // The error_code form doesn't throw when the directory can't be read, for example after its
  // removal; the result is then empty.
  std::error_code ec;
  auto p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

// SIGINT and SIGTERM end the serving like the page's exit request.
void watch_signals(const std::shared_ptr<shell::ShellApp>& app) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // sigwait needs both signals blocked already, which run does before calling this. The thread is
  // detached so that its wait can't hold up the exit, and its copy of app keeps the shell alive
  // meanwhile.
  std::thread([set, app] {
    int sig = 0;
    if (sigwait(&set, &sig) == 0) app->request_exit(0);
  }).detach();
}

int run(int argc, char** argv) {
  init_logging();
  auto log = log_target(kLogMain);
  log->info("[KOVRA] starting {} v{}", kProductName, kVersion);

  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = parse_command_line(args);
  if (auto* err = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "kovra: %s\n%s", err->c_str(), kUsage);
    return 2;
  }
  const CommandLine cl = std::get<CommandLine>(parsed);
  if (cl.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  // Signals are taken by one watcher thread; every other thread inherits the mask.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Has to precede the context thread and the dispatcher's pool: a thread started with the signals
  // unblocked could take one, and its default action ends the process.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // Writing to a connection the peer has closed then fails with EPIPE instead of killing the
  // process.
  signal(SIGPIPE, SIG_IGN);
  // sodium_init returns 1 when already initialised, so only a negative result is a failure.
  if (sodium_init() < 0) {
    log->error("[KOVRA] fatal error: the random source is not available");
    return 1;
  }

  auto assets = build_context_on_thread();

  platform::HandOver mine{std::vector<std::string>(argv, argv + argc), current_dir()};
  platform::SingleInstance::Role role;
  auto instance = platform::SingleInstance::acquire(std::string(kAppIdentifier),
                                                    workspace_for_lock(cl), mine, role);
  if (role == platform::SingleInstance::Role::HandedOver) return 0;

  // Locals go in reverse order: this reference to app is released first, then the dispatcher,
  // whose destructor waits for running calls, and the assets last.
  Dispatcher dispatcher(CommandTable::builtin());
  // The application state holds the shell too, so work still running at exit finds it alive.
  auto app = std::make_shared<shell::ShellApp>(cl.port, *assets, dispatcher);
  if (!app->bind()) {
    log->error(
        "[KOVRA] fatal error: cannot listen on 127.0.0.1:{} (the port is in use or not "
        "allowed); choose another with --port",
        cl.port);
    return 1;
  }
  // Without an instance object the program still runs, but takes no hand-overs.
  if (instance) {
    instance->serve(
        [app](const platform::HandOver& h) { handle_second_instance(app.get(), h.argv, h.cwd); });
  }
  watch_signals(app);

  const bool window = !cl.headless && shell::window_mode_available();
  return shell::run_shell(
      *app, window,
      [&]() -> Result<void> { return setup_app(app, dispatcher, WorkspaceChoice{cl.workspace}); },
      shell::WindowOptions{cl.automation});
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
