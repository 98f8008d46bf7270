// Case tables of forwarding commands: what the engine receives for each call, and the calls the
// shell refuses before the engine sees them.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "command_fixture.hpp"

namespace kovra::testing {

struct ForwardCase {
  const char* command;
  nlohmann::json args;
  const char* method;
  nlohmann::json params;
};

// `base` with the members of `extra` set over it.
inline nlohmann::json with(nlohmann::json base, const nlohmann::json& extra) {
  for (const auto& [k, v] : extra.items()) base[k] = v;
  return base;
}

// The selection triple as a command sends it when none of it is given.
inline const nlohmann::json kNullSelection = {
    {"account_id", nullptr}, {"filter", nullptr}, {"project_id", nullptr}};

class ForwardingFixture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }
  void expect_sent(const std::vector<ForwardCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
      const nlohmann::json got = sent(c.command, c.args);
      EXPECT_EQ(got["method"], c.method);
      EXPECT_EQ(got["params"].dump(), c.params.dump());
    }
  }
  void expect_refused(const std::vector<std::pair<const char*, nlohmann::json>>& calls) {
    for (const auto& [command, args] : calls) {
      const auto before = manager->next_id.load();
      EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
          << command << args.dump();
      EXPECT_EQ(manager->next_id.load(), before) << command << " reached the engine";
    }
  }
};

}  // namespace kovra::testing
