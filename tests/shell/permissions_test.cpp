// Tests of the permission set of the add-on commands: which "plugin:<module>|<command>" names the
// main window may call, and the refusal text for the others.
#include "shell/permissions.hpp"

#include <gtest/gtest.h>

#include <set>

#include "shell/app_config.hpp"
#include "shell/plugins.hpp"

namespace kovra::shell {
namespace {

TEST(Permissions, MainWindowGrant) {
  const CallOrigin main{"main", true};
  const std::pair<const char*, bool> cases[] = {
      {"plugin:window|minimize", true},    {"plugin:window|toggle_maximize", true},
      {"plugin:window|close", true},       {"plugin:window|start_dragging", true},
      {"plugin:window|set_title", false},  {"plugin:window|set_size", false},
      {"plugin:window|unminimize", false}, {"plugin:process|exit", true},
      {"plugin:process|restart", false},   {"plugin:shell|open", true},
      {"plugin:shell|execute", false},     {"plugin:shell|spawn", false},
      {"plugin:os|platform", true},        {"plugin:os|hostname", false},
      {"plugin:fs|read_file", false},      {"plugin:fs|write_file", false},
      {"plugin:event|listen", true},       {"plugin:event|unlisten", true},
      {"plugin:dialog|open", true},        {"plugin:dialog|ask", false},
      {"plugin:store|get", true},          {"plugin:log|log", true},
      {"plugin:window|Minimize", false},   {"plugin:window|minimize ", false},
  };
  for (const auto& [name, allowed] : cases) {
    // An empty result means the call is allowed, hence the negation. The last two table rows show
    // that matching is exact: a capital letter or a trailing space is enough to lose the grant.
    const auto refusal = check_plugin_permission(name, main);
    EXPECT_EQ(!refusal.has_value(), allowed) << name;
    if (refusal) {
      // The refusal repeats the requested name unchanged, so "plugin:window|minimize " with its
      // trailing space must give two spaces before "not".
      EXPECT_EQ(*refusal, std::string("Command ") + name + " not allowed by ACL");
    }
  }
}

TEST(Permissions, OtherWindowsAndRemotePagesGetNothing) {
  // Starting from the granted names makes the origin the sole reason for a refusal. Each call
  // changes one field of the accepted {"main", true}, so both fields must be checked
  // independently.
  for (const auto& name : allowed_plugin_commands()) {
    EXPECT_TRUE(check_plugin_permission(name, {"settings", true})) << name;
    EXPECT_TRUE(check_plugin_permission(name, {"main", false})) << name;
  }
}

TEST(Permissions, ExactlyTheHundredAndTwentyGrantedNames) {
  const auto names = allowed_plugin_commands();
  EXPECT_EQ(names.size(), 120u);
  // The set drops duplicates, so 120 here as well as in the list means that no name is listed
  // twice. Adding or removing a grant changes both numbers.
  std::set<std::string_view> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), 120u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  for (const auto& n : names) EXPECT_EQ(n.rfind("plugin:", 0), 0u) << n;
}

TEST(OpenTargets, PatternOfTheOpenCommand) {
  // For web addresses the rows pin down the start of the host: "a1" and "_x" pass, while a single
  // "a", a leading "-" and an empty host fail. Local paths and file URLs are refused, so the
  // command cannot open files through this check.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/x", true},
      {"http://a1", true},
      {"https://_x", true},
      {"https://a", false},
      {"mailto:someone@x.org", true},
      {"tel:12345", true},
      {"/home/user/folder", false},
      {"file:///etc/passwd", false},
      {"ftp://host/x", false},
      {"https://", false},
      {"https://-x", false},
      {"", false},
  };
  for (const auto& [target, ok] : cases) EXPECT_EQ(is_openable_target(target), ok) << target;
}

TEST(Policy, MakerOriginOnlyFromAPlainHttpsUrl) {
  // The origin keeps the scheme, host and any explicit port and drops the path. Every rejected
  // input yields an empty string.
  EXPECT_EQ(https_origin("https://api.vesko.example/wp-json/x"), "https://api.vesko.example");
  EXPECT_EQ(https_origin("https://127.0.0.1:8443"), "https://127.0.0.1:8443");
  EXPECT_EQ(https_origin("http://api.vesko.example/x"), "");
  // A semicolon ends a directive in a content security policy, so accepting this host would let
  // the URL add its own script-src rule.
  EXPECT_EQ(https_origin("https://a; script-src *"), "");
  EXPECT_EQ(https_origin("https:///x"), "");
  // Only the beginning of the policy is compared, leaving room for further sources after
  // connect-src 'self'.
  EXPECT_EQ(configured_csp().rfind(
                "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src "
                "'self' data: blob: https:; font-src 'self' data:; connect-src 'self'",
                0),
            0u);
}

}  // namespace
}  // namespace kovra::shell
