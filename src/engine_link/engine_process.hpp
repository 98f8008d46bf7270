// The engine child process at the operating-system level: the verified executable it runs from,
// spawning with pipes, and reaping.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend_support/errors.hpp"
#include "backend_support/file_util.hpp"

namespace kovra::sidecar {

// An executable checked by its SHA-256 and held as a sealed in-memory copy, so the bytes that
// were hashed are the bytes that run: nothing can swap or rewrite the file in between.
struct VerifiedExecutable {
  UniqueFd fd;          // sealed copy (or, where sealing is unavailable, the opened file)
  std::string sha256;   // lower-case hex of exactly those bytes
  bool script = false;  // starts with "#!"
  std::uint64_t size = 0;
  std::uint64_t modified_unix = 0;  // whole seconds, 0 before 1970
};

// Opens `path` without following a final symbolic link, refuses anything but a regular file
// (nullopt), and copies it into a sealed memory file while hashing it.
Result<std::optional<VerifiedExecutable>> open_verified_executable(
    const std::filesystem::path& path);

// The engine's child process. Dropping it kills and reaps a process still running.
class EngineChild {
 public:
  explicit EngineChild(pid_t pid) : pid_(pid) {}
  ~EngineChild();
  EngineChild(EngineChild&& o) noexcept;
  EngineChild& operator=(EngineChild&&) = delete;
  EngineChild(const EngineChild&) = delete;
  pid_t pid() const { return pid_; }
  void kill();
  // Waits until the process has exited (no time limit).
  void wait();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

struct SpawnedEngine {
  std::optional<EngineChild> child;
  UniqueFd stdin_w, stdout_r, stderr_r;
};

// Starts the executable with no arguments (argv[0] = `display_path`), exactly `env`, the three
// standard streams piped, the working directory inherited, and default signal dispositions.
// No shell is involved.
Result<SpawnedEngine> spawn_engine(const VerifiedExecutable& exe, const std::string& display_path,
                                   const std::vector<std::pair<std::string, std::string>>& env);

// The running engine's standard input: whole lines, written by one writer at a time.
class EngineWriter {
 public:
  explicit EngineWriter(UniqueFd fd) : fd_(std::move(fd)) {}
  Result<void> write_all(std::string_view bytes);

 private:
  UniqueFd fd_;
};

// Buffered line reading over the engine's standard output (8192-byte reads).
class EngineOutput {
 public:
  explicit EngineOutput(UniqueFd fd) : fd_(std::move(fd)) {}
  enum class Kind { Line, End, Failure };
  struct Read {
    Kind kind = Kind::End;
    std::string line;       // without its line ending
    std::error_code error;  // for Failure
    std::string error_text;
  };
  Read read_line();
  int fd() const { return fd_.get(); }

 private:
  UniqueFd fd_;
  std::string buffer_;
};

}  // namespace kovra::sidecar
