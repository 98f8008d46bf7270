// The kovra executable's command-line options and their parser.
#include "app/command_line.hpp"

#include <charconv>

namespace kovra {

std::variant<CommandLine, std::string> parse_command_line(const std::vector<std::string>& args) {
  CommandLine out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string_view opt) -> std::optional<std::string> {
      const std::string eq = std::string(opt) + "=";
      if (a.rfind(eq, 0) == 0) return a.substr(eq.size());
      if (a == opt && i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--automation") {
      out.automation = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--port" || a.rfind("--port=", 0) == 0) {
      auto v = value("--port");
      int port = 0;
      if (!v) return std::string("--port needs a number");
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), port);
      if (ec != std::errc() || end != v->data() + v->size() || port < 1 || port > 65535)
        return "--port needs a number from 1 to 65535, not \"" + *v + "\"";
      out.port = port;
    } else if (a == "--workspace" || a.rfind("--workspace=", 0) == 0) {
      auto v = value("--workspace");
      if (!v || v->empty()) return std::string("--workspace needs a folder");
      std::error_code ec;
      auto abs = std::filesystem::absolute(*v, ec);
      out.workspace = ec ? std::filesystem::path(*v) : abs.lexically_normal();
    } else if (a.rfind("-", 0) == 0) {
      return "unknown option \"" + a + "\"";
    } else {
      // Other arguments (a file handed over by the desktop, say) have no effect of their own;
      // a second launch passes them to the running instance, which only logs them.
      out.extra.push_back(a);
    }
  }
  return out;
}

}  // namespace kovra
