// The start-up log file beside the ordinary log: lines about start-up and the engine that must
// outlive the process, written without ever blocking the caller.
#include "app/startup_log.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <ctime>
#include <system_error>
#include <thread>

#include "app/logging.hpp"
#include "platform/known_folders.hpp"

namespace kovra {
namespace fs = std::filesystem;

namespace {

void write_detached(std::string message) {
  try {
    std::thread([m = std::move(message)] {
      // Linux thread names hold 15 bytes.
      pthread_setname_np(pthread_self(), "kovra-startup-l");
      append_startup_line(m);
    }).detach();
  } catch (const std::system_error&) {
    // No thread: the line is dropped, as every other failure of this log.
  }
}

}  // namespace

std::optional<fs::path> startup_log_path() {
  auto dir = platform::kovra_data_dir();
  if (!dir) return std::nullopt;
  return *dir / "logs" / "startup.log";
}

std::string format_startup_line(std::chrono::system_clock::time_point when,
                                std::string_view message) {
  using namespace std::chrono;
  const auto secs = time_point_cast<seconds>(when);
  auto millis = duration_cast<milliseconds>(when - secs).count();
  if (millis < 0) millis = 0;
  const std::time_t t = system_clock::to_time_t(secs);
  std::tm tm{};
  localtime_r(&t, &tm);
  const long off = tm.tm_gmtoff;
  const long abs_off = off < 0 ? -off : off;
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d%c%02ld:%02ld",
                tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(millis), off < 0 ? '-' : '+', abs_off / 3600,
                (abs_off % 3600) / 60);
  std::string line(stamp);
  line += ' ';
  line += message;
  line += '\n';
  return line;
}

void append_startup_line(const std::string& message) {
  auto path = startup_log_path();
  if (!path) return;
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  if (ec) return;
  const int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // One write with O_APPEND keeps the line whole against concurrent writers.
  const std::string line = format_startup_line(std::chrono::system_clock::now(), message);
  [[maybe_unused]] const auto n = ::write(fd, line.data(), line.size());
  ::close(fd);
}

void startup_info(std::string message) {
  log_target(kLogStartup)->info("{}", message);
  write_detached(std::move(message));
}

void startup_warn(std::string message) {
  log_target(kLogStartup)->warn("{}", message);
  write_detached(std::move(message));
}

}  // namespace kovra
