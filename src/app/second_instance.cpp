// What the running instance does when a second launch hands its arguments over.
#include "app/second_instance.hpp"

#include <cstdio>

#include "app/logging.hpp"

namespace kovra {

// Logs the arguments and directory of a second launch and brings the main window forward.
// format_argv quotes each argument and escapes control characters, so an argument with a line feed
// can't split the log line; an empty list gives "[]". With a null app the launch is only logged.
std::string format_argv(const std::vector<std::string>& argv) {
  std::string out = "[";
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i > 0) out += ", ";
    out += '"';
    for (const char ch : argv[i]) {
      const auto c = static_cast<unsigned char>(ch);
      switch (ch) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\0':
          out += "\\0";
          break;
        default:
          if (c < 0x20 || c == 0x7f) {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u{%x}", c);
            out += buf;
          } else {
            out += ch;
          }
      }
    }
    out += '"';
  }
  out += ']';
  return out;
}

void handle_second_instance(AppHandle* app, const std::vector<std::string>& argv,
                            std::string_view cwd) {
  log_target(kLogMain)->info("[KOVRA] another instance launched: argv={} cwd={}", format_argv(argv),
                             cwd);
  if (app != nullptr) app->focus_main_window();
}

}  // namespace kovra
