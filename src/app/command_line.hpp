// The kovra executable's command-line options and their parser.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kovra {

// kovra [--headless] [--automation] [--port N] [--workspace DIR]
struct CommandLine {
  bool headless = false;
  // Let a WebDriver session that started this process drive the window (tests of the window).
  bool automation = false;
  int port = 17310;
  std::optional<std::filesystem::path> workspace;
  bool help = false;
  std::vector<std::string> extra;
};

// The options, or the text of what is wrong with them.
std::variant<CommandLine, std::string> parse_command_line(const std::vector<std::string>& args);

inline constexpr const char* kUsage =
    "usage: kovra [--headless] [--automation] [--port N] [--workspace DIR]\n"
    "  --headless       serve only and print the address to open (also without a display)\n"
    "  --automation     let the WebDriver session that started kovra drive its window\n"
    "  --port N         port on 127.0.0.1 (default 17310)\n"
    "  --workspace DIR  workspace folder (default $XDG_DATA_HOME/Kovra/workspace)\n";

}  // namespace kovra
